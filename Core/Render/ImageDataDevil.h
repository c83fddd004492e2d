#pragma once

#include "Core/Render/ImageData.h"

#include <cstdint>

namespace render {

// BMP, GIF, JPEG, PNG and TGA, decoded by DevIL into 8-bit RGBA. DevIL is started by the image loader.
class ImageDataDevil : public ImageData {
public:
    ImageDataDevil() = default;
    ~ImageDataDevil() override;
    ImageDataDevil(const ImageDataDevil&) = delete;
    ImageDataDevil& operator=(const ImageDataDevil&) = delete;

    QVResultEnum Open(base::Stream& stream, const base::WString& extension) override;
    // ARGB rows from the top whatever the file's row order; visible where alpha >= 50. The DevIL image is
    // freed afterwards.
    QVResultEnum ReadPixels(uint32_t pitch, void* pixels, OpacityMask& mask) override;

private:
    void DeleteImage();

    bool mBottomUp = false;
    const uint8_t* mData = nullptr;
    unsigned int mImageName = 0;  // 0: none
};

}  // namespace render
