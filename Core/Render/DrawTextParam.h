#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"
#include "Core/Math/BoundingBox.h"
#include "Core/Math/Point2.h"
#include "Core/Render/GraphicsFriend.h"
#include "Core/Render/TextFormat.h"

#include <string_view>
#include <utility>

namespace render {

class DrawParam;
class Font;

// The vertical alignment of a text's first baseline at the position (beside ALIGN_START, ALIGN_END and
// ALIGN_CENTER).
enum : int {
    ALIGN_BASELINE = 3,
};

// The text of a draw. A named string or a literal is viewed, since it outlives the statement that draws it; a
// temporary string is moved in and travels with the payload along the chain.
class TextSource {
public:
    TextSource(const char16_t* text) : mView(text) {}
    TextSource(const base::WString& text) : mView(text) {}
    TextSource(base::WString&& text) : mOwned(std::move(text)), mOwns(true), mView(mOwned) {}
    TextSource(TextSource&& other) noexcept
        : mOwned(std::move(other.mOwned)),
          mOwns(other.mOwns),
          mView(mOwns ? std::u16string_view(mOwned) : other.mView) {}
    TextSource& operator=(TextSource&&) = delete;

    std::u16string_view Get() const { return mView; }

private:
    base::WString mOwned;
    bool mOwns = false;
    std::u16string_view mView;
};

// The payload of a text draw: the text, its font and layout, and where the measured block goes. Bound to no
// context it only measures: the outputs are written when it dies.
struct DrawTextParam : GraphicsFriend {
    DrawTextParam(Graphics* graphics, Font* font, TextSource text);
    DrawTextParam(DrawTextParam&&) = default;

    QVResultEnum Draw(const DrawParam& outer);

    TextSource mText;
    Font* mFont;
    TextFormat mFormat;
    int mHAlign = 0;     // ALIGN_START, ALIGN_END or ALIGN_CENTER
    int mVAlign = 0;     // the same, or ALIGN_BASELINE
    math::Point2 mSize;  // measured by the font
    float* mOutWidth = nullptr;
    float* mOutHeight = nullptr;
    math::BoundingBox* mOutBounds = nullptr;  // of the block's corners as drawn
};

}  // namespace render
