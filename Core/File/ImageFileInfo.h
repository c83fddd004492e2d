#pragma once

#include "Core/Base/ImageInfo.h"
#include "Core/File/FileInfo.h"

namespace file {

// A layer found in an image container: where its image lies plus a copy of its description.
class ImageFileInfo : public FileInfo, public base::ImageInfo {
public:
    ImageFileInfo(base::WString name, base::WString path, Container* container, bool inPack,
                  const base::ImageInfo& image)
        : FileInfo(std::move(name), std::move(path), container, inPack), base::ImageInfo(image) {}
};

}  // namespace file
