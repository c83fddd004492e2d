#pragma once

#include "Core/Base/ImageInfo.h"

#include <cstddef>

namespace file {

// A layer of a PSD document: its description and which record of the document holds its pixels.
class PsdFileLayer : public base::ImageInfo {
public:
    std::size_t mRecord = 0;
};

}  // namespace file
