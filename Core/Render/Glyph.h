#pragma once

#include <map>

namespace render {

// One character of a bitmap font: its rectangle on its page and how it sits on the line.
struct Glyph {
    float mX = 0.f;  // rectangle on the page, page pixels
    float mY = 0.f;
    float mWidth = 0.f;
    float mHeight = 0.f;
    float mXOffset = 0.f;  // where the rectangle is drawn from the pen and the line top
    float mYOffset = 0.f;
    float mXAdvance = 0.f;
    int mPage = 0;
    int mChannel = 0;
    std::map<char16_t, float> mKernings;  // previous character -> amount added to the advance
};

using GlyphMap = std::map<char16_t, Glyph>;

}  // namespace render
