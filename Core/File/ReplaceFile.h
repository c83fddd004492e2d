#pragma once

#include "Core/Base/FileStream.h"
#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"

#include <functional>

namespace file {

// Writes a file so that a crash or a failed write never leaves it half-written: the content goes to
// "<path>.tmp", which replaces the file only after a complete, flushed and closed write. On any failure the
// temporary file is deleted and the old file stays as it was.
QVResultEnum ReplaceFile(const base::WString& path, const std::function<QVResultEnum(base::FileStream&)>& write);

}  // namespace file
