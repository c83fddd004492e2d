#pragma once

#include "Core/Math/RectF.h"
#include "Core/Render/GraphicsFriend.h"
#include "Core/Render/Image.h"

namespace render {

class FixedPositionMap;

// Alignments of an image or text against its position.
enum : int {
    ALIGN_START = 0,   // left or top edge at the position
    ALIGN_END = 1,     // right or bottom edge at the position
    ALIGN_CENTER = 2,  // centre at the position
};

// The payload of an image draw: the part of the image to draw, its alignment and its flips. The image is the
// caller's: it outlives the draw, which happens at the end of the drawing statement.
struct DrawImageParam : GraphicsFriend {
    // The whole image, aligned at its top-left corner, not flipped. Defined in Graphics.h, where the context
    // is complete: one is made per image draw.
    inline DrawImageParam(Graphics* graphics, const Image& image);

    QVResultEnum Draw(const FixedPositionMap& outer);

    const Image* mImage;
    int mHAlign = ALIGN_START;
    int mVAlign = ALIGN_START;
    bool mFlipX = false;
    bool mFlipY = false;
    math::RectF mSource;  // image pixels
};

}  // namespace render
