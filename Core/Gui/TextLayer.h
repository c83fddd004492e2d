#pragma once

#include "Core/Base/WideString.h"
#include "Core/Gui/Layer.h"
#include "Core/Render/TextFormat.h"
#include "Core/Resource/ResourcePtr.h"

namespace render {
class Font;
}

namespace layer {

// A text in a font, laid out with its format and aligned at the local origin (alignments as text draws take
// them: horizontal 1 right, 2 centre; vertical 1 bottom, 2 centre, 3 baseline). It is hit wherever its measured
// box lies; it is measured only after its own box has been marked stale, which whoever fills it does.
class TextLayer : public Layer {
public:
    TextLayer(resource::ResourcePtr font, base::WString text);
    TextLayer(resource::ResourcePtr font, base::WString text, float wrapWidth, float lineStartOffset,
              int lineAlignment, bool fitToLines);

    // Store only: a caller that changes what is shown marks the own box stale itself.
    void SetText(base::WString text) { mText = std::move(text); }
    void SetFont(resource::ResourcePtr font) { mFont = std::move(font); }
    void SetAlignment(int horizontal, int vertical) {
        mHAlign = horizontal;
        mVAlign = vertical;
    }
    render::TextFormat& GetFormat() { return mFormat; }
    const base::WString& GetText() const { return mText; }
    render::Font* GetFont() const;
    int GetHAlign() const { return mHAlign; }
    int GetVAlign() const { return mVAlign; }

    // The text's box in local space as it would be drawn; empty without a font or a text.
    math::BoundingBox MeasureBox() const;
    // Moves the layer so that its box's top-left corner lies on whole pixels.
    void SnapToPixels();

    QVResultEnum DrawSelf(render::Graphics* graphics) override;
    void UpdateBounds() override;
    bool HitTestPixel(const math::Point3& local) override;

private:
    resource::ResourcePtr mFont;
    base::WString mText;
    render::TextFormat mFormat;
    int mHAlign = 0;
    int mVAlign = 0;
};

}  // namespace layer
