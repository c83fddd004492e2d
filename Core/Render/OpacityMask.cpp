/*
 * Sizes the visibility bitmap and answers lookups in it.
 */
#include "Core/Render/OpacityMask.h"

namespace render {

void OpacityMask::Resize(int width, int height) {
    mWidth = width > 0 ? width : 0;
    mHeight = height > 0 ? height : 0;
    // Rounded up to whole bytes: 10 x 3 pixels are 30 bits, so 4 bytes.
    mBits.assign((static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) + 7) / 8, 0);
}

bool OpacityMask::Test(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return false;
    }
    // At width 10, pixel (3, 2) is bit 23: byte 2, bit 7.
    return (mBits[Index(x, y) / 8] >> (Index(x, y) % 8) & 1u) != 0;
}

}  // namespace render
