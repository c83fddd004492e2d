#pragma once

#include "Core/Base/ImageInfo.h"
#include "Core/Render/ImageData.h"

namespace render {

// A layer's pixels as a layered document delivers them: 32-bit ARGB values, rows from the top, of the layer's
// own size (its rectangle before the layout scale).
class ImageDataRaw : public ImageData {
public:
    explicit ImageDataRaw(const base::ImageInfo& info) : mInfo(info) {}

    // Fails for a layer of no size or a stream shorter than its pixels.
    QVResultEnum Open(base::Stream& stream, const base::WString& extension) override;
    // Visible where the value exceeds 0x09FFFFFF (alpha >= 10).
    QVResultEnum ReadPixels(uint32_t pitch, void* pixels, OpacityMask& mask) override;

private:
    base::ImageInfo mInfo;
    base::Stream* mStream = nullptr;
};

}  // namespace render
