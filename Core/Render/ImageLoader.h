#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/Stream.h"
#include "Core/Base/WideString.h"

#include <memory>

namespace base {
class ImageInfo;
}

namespace render {

class ImageData;

// Picks the decoder for an image file and opens it. Owns DevIL's lifetime: started with the loader, shut down
// with it. Main thread only.
class ImageLoader : public base::Singletone<ImageLoader> {
public:
    ImageLoader();
    ~ImageLoader() override;

    // A layer's raw pixels when the info says they come from a layered document; otherwise by the extension's
    // first four characters, lower case only (".dds" ours, ".bmp", ".gif", ".jpg", ".png", ".tga" DevIL's).
    // Null for an unknown extension, or when the image cannot be opened. The stream must outlive the result.
    std::unique_ptr<ImageData> Load(base::Stream& stream, const base::WString& extension, const base::ImageInfo* info);
};

}  // namespace render
