/*
 * Measures and draws one text with the same font, format and alignments, so that the box used for
 * bounds and snapping fits what is drawn. UpdateBounds stores the result of MeasureBox, while
 * SnapToPixels measures afresh and does not depend on a stored box.
 */
#include "Core/Gui/TextLayer.h"

#include "Core/Gui/ContentDrawScope.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"

#include <cmath>

namespace layer {

TextLayer::TextLayer(resource::ResourcePtr font, base::WString text)
    : mFont(std::move(font)), mText(std::move(text)) {
    mHasOwnBox = true;
}

TextLayer::TextLayer(resource::ResourcePtr font, base::WString text, float wrapWidth, float lineStartOffset,
                     int lineAlignment, bool fitToLines)
    : TextLayer(std::move(font), std::move(text)) {
    mFormat.mWrapWidth = wrapWidth;
    mFormat.mFirstLineIndent = lineStartOffset;
    mFormat.mLineAlignment = lineAlignment;
    mFormat.mFitToLines = fitToLines;
}

render::Font* TextLayer::GetFont() const {
    return mFont.As<render::Font>();
}

math::BoundingBox TextLayer::MeasureBox() const {
    math::BoundingBox box;
    render::Font* font = GetFont();
    if (font == nullptr || mText.empty()) {
        return box;
    }
    {
        // The inner block ends before box is returned, so whatever measure writes through
        // mOutBounds as it goes away is already in the result.
        auto measure = font->CreateTextParam(mText);
        measure->mFormat = mFormat;
        measure->mHAlign = mHAlign;
        measure->mVAlign = mVAlign;
        measure->mOutBounds = &box;
    }
    return box;
}

void TextLayer::SnapToPixels() {
    const math::BoundingBox box = MeasureBox();
    if (IsEmptyBox(box)) {
        return;
    }
    // At x 10.3 with box.min.x -2.5 the corner lies at 7.8; floor gives 7, so x becomes 9.5 and
    // the corner lands on 7.
    SetX(std::floor(mPosition.x + box.min.x) - box.min.x);
    SetY(std::floor(mPosition.y + box.min.y) - box.min.y);
}

void TextLayer::UpdateBounds() {
    mOwnBox = MeasureBox();
}

bool TextLayer::HitTestPixel(const math::Point3&) {
    return true;
}

QVResultEnum TextLayer::DrawSelf(render::Graphics* graphics) {
    render::Font* font = GetFont();
    if (font == nullptr || mText.empty()) {
        return QV_OK;
    }
    ContentDrawScope scope(graphics, *this, false);
    render::Font* previous = graphics->GetFont();
    graphics->SetFont(font);
    {
        auto draw = graphics->DrawText(mText);
        draw->mFormat = mFormat;
        draw->mHAlign = mHAlign;
        draw->mVAlign = mVAlign;
    }
    // The block of the draw object has ended by now, so putting the font back cannot affect it.
    if (previous != nullptr) {
        graphics->SetFont(previous);
    }
    return QV_OK;
}

}  // namespace layer
