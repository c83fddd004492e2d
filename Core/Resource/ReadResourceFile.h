#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Stream.h"

#include <functional>

namespace resource {

class Resource;

// Opens the file of the resource's name through the file manager and lets read parse its stream. A missing
// file or a failed read is logged under the kind ("Animation") and answers QV_FAIL.
QVResultEnum ReadResourceFile(const Resource& resource, const char16_t* kind,
                              const std::function<QVResultEnum(base::Stream&)>& read);

}  // namespace resource
