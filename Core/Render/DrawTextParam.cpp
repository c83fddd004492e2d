/*
 * Draws or just measures a text by giving the font a sink whose position map puts the alignment
 * offset before the chain's transform. The font writes the measured size into the payload, and the
 * sink reads it there each time its map is asked for, so the map is right only once measuring is
 * done. Afterwards the size and the bounds of the transformed block go to the outputs that were
 * set. The context's text calls wrap such a payload in the head of a chain.
 */
#include "Core/Render/DrawTextParam.h"

#include "Core/Math/TransformPositions.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Render/Vertices.h"

#include <cmath>

namespace render {

namespace {

// Where a text's glyphs go before the world transform: the block aligned at the origin, then the chain's
// transform. Reads the measured size when the first vertices arrive, after the font has measured.
class TextSink final : public DrawParam {
public:
    // Keeps references only: the payload and the outer map must both outlive the sink.
    TextSink(const DrawTextParam& text, const DrawParam& outer) : mText(text), mOuter(outer) {}

    PositionMap2D GetPositionMap() const override {
        return mOuter.GetPositionMap().AfterTranslation(HorizontalOffset(), VerticalOffset());
    }

private:
    float HorizontalOffset() const {
        const float w = mText.mSize.x;
        switch (mText.mHAlign) {
            case ALIGN_END:
                return -w;
            case ALIGN_CENTER:
                // Floored after negating, so an odd width moves further out: 15 gives -7.5 and
                // then -8.
                return std::floor(-w * 0.5f);
            default:
                return 0.f;
        }
    }

    float VerticalOffset() const {
        const float h = mText.mSize.y;
        switch (mText.mVAlign) {
            case ALIGN_END:
                return -h;
            case ALIGN_CENTER:
                // Floored before negating, so a height of 15 gives -7, one less than the
                // horizontal rule.
                return -std::floor(h * 0.5f);
            case ALIGN_BASELINE:
                // Moves the block up by the ascent, which puts the first baseline on the position
                // instead of the top edge.
                return -mText.mFont->GetAscent();
            default:
                return 0.f;
        }
    }

    const DrawTextParam& mText;
    const DrawParam& mOuter;
};

}  // namespace

DrawTextParam::DrawTextParam(Graphics* graphics, Font* font, TextSource text)
    : GraphicsFriend(graphics), mText(std::move(text)), mFont(font) {}

QVResultEnum DrawTextParam::Draw(const DrawParam& outer) {
    if (mFont == nullptr) {
        return QV_FAIL;
    }
    Bind(mGraphics);
    const TextSink sink(*this, outer);
    // The size must go into mSize itself, because the sink computes its offsets from that field
    // while the font is still drawing.
    const QVResultEnum result = mFont->Draw(mGraphics, sink, mText.Get(), mFormat, &mSize);
    if (mOutWidth != nullptr) {
        *mOutWidth = mSize.x;
    }
    if (mOutHeight != nullptr) {
        *mOutHeight = mSize.y;
    }
    if (mOutBounds != nullptr) {
        SVertex2D corners[4] = {};
        const float xs[4] = {0.f, mSize.x, mSize.x, 0.f};
        const float ys[4] = {0.f, 0.f, mSize.y, mSize.y};
        for (int i = 0; i < 4; ++i) {
            corners[i].x = xs[i];
            corners[i].y = ys[i];
        }
        const VertexFormat& format = VertexFormatOf<SVertex2D>();
        // Fetched after the font has measured, so the offsets come from the final size.
        const PositionMap2D chain = sink.GetPositionMap();
        for (SVertex2D& corner : corners) {
            chain.Apply(corner.x, corner.y);
        }
        // The same order as for the glyphs: alignment, chain, then world. With no context the
        // bounds stop at the chain's transform.
        if (mGraphics != nullptr && mGraphics->GetWorldTransform() != nullptr) {
            math::TransformPositions(corners, format.mStride, format.mPosition.mOffset, 4,
                                     *mGraphics->GetWorldTransform());
        }
        *mOutBounds = math::BoundingBox();
        // All four corners count, since under a rotation any of them can be the outermost.
        for (const SVertex2D& corner : corners) {
            mOutBounds->AddPoint({corner.x, corner.y, corner.z});
        }
    }
    return result;
}

// The text makers of the draw context live with their payload.

DrawUntransformedParam<DrawTextParam> Graphics::DrawText(TextSource text) {
    // The context's font is captured here, when the chain starts, and not when it draws.
    return DrawUntransformedParam<DrawTextParam>(DrawTextParam(this, mFont, std::move(text)));
}

DrawUntransformedParam<DrawTextParam> Graphics::DrawTextWrapped(TextSource text, float wrapWidth, float lineStartOffset,
                                                                int lineAlignment, bool fitToLines) {
    DrawTextParam payload(this, mFont, std::move(text));
    payload.mFormat.mWrapWidth = wrapWidth;
    payload.mFormat.mFirstLineIndent = lineStartOffset;
    payload.mFormat.mLineAlignment = lineAlignment;
    payload.mFormat.mFitToLines = fitToLines;
    return DrawUntransformedParam<DrawTextParam>(std::move(payload));
}

}  // namespace render
