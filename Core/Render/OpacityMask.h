#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// One bit per pixel of an image, set where it is visible: bit x + y x width, least significant bit first.
class OpacityMask {
public:
    // width x height clear bits; the old contents are discarded.
    void Resize(int width, int height);
    void Set(int x, int y) { mBits[Index(x, y) / 8] |= static_cast<uint8_t>(1u << (Index(x, y) % 8)); }
    // False outside the mask.
    bool Test(int x, int y) const;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool IsEmpty() const { return mBits.empty(); }

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mWidth);
    }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mBits;
};

}  // namespace render
