/*
 * Copies a layer's 32-bit pixels unchanged from the stream into the texture and marks the visible
 * ones. Open works out the layer's own size from its scaled rectangle and checks the stream's
 * length; ReadPixels then reads from where the stream stands, so the stream must stay alive and
 * unmoved between the two.
 */
#include "Core/Render/ImageDataRaw.h"

#include "Core/Render/OpacityMask.h"

#include <cmath>
#include <cstring>

namespace render {

namespace {

constexpr uint32_t kVisibleAbove = 0x09FFFFFF;

// The rectangle carries the layout scale; the pixels do not.
int UnscaledSize(float size, float scale) {
    // A rectangle 150 wide at scale 1.5 gives 100 pixels; a scale of zero or less leaves the size
    // as it is.
    const float unscaled = scale > 0.f ? size / scale : size;
    // Rounding keeps a quotient such as 99.9999 at 100. Sizes below 1, from 65536 up or NaN give
    // 0, which Open refuses.
    return unscaled >= 1.f && unscaled < 65536.f ? static_cast<int>(std::lround(unscaled)) : 0;
}

}  // namespace

QVResultEnum ImageDataRaw::Open(base::Stream& stream, const base::WString&) {
    mStream = &stream;
    mWidth = UnscaledSize(mInfo.mRect.w, mInfo.mScale);
    mHeight = UnscaledSize(mInfo.mRect.h, mInfo.mScale);
    mBytesPerPixel = 4;
    if (mWidth == 0 || mHeight == 0 || ByteSize() > base::GetRemaining(stream)) {
        mWidth = mHeight = 0;
        return QV_FAIL;
    }
    return QV_OK;
}

QVResultEnum ImageDataRaw::ReadPixels(uint32_t pitch, void* pixels, OpacityMask& mask) {
    if (mStream == nullptr || mWidth <= 0) {
        return QV_FAIL;
    }
    const auto rowBytes = static_cast<base::u32>(mWidth) * 4;
    for (int y = 0; y < mHeight; ++y) {
        auto* row = static_cast<uint8_t*>(pixels) + size_t{pitch} * static_cast<size_t>(y);
        // Each row is read on its own because pitch may exceed the row's bytes. After a short read
        // the rows and mask bits already written remain.
        if (mStream->Read(row, rowBytes) != rowBytes) {
            return QV_FAIL;
        }
        for (int x = 0; x < mWidth; ++x) {
            uint32_t value;
            std::memcpy(&value, row + x * 4, 4);
            if (value > kVisibleAbove) {
                mask.Set(x, y);
            }
        }
    }
    return QV_OK;
}

}  // namespace render
