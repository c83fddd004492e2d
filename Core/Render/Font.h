#pragma once

#include "Core/Base/Result.h"
#include "Core/Math/Point2.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/TextFormat.h"
#include "Core/Resource/Resource.h"

#include <string_view>

namespace render {

class Graphics;

// A font as a shared resource: its metrics, and laying out and drawing text.
class Font : public resource::Resource {
public:
    float GetAscent() const { return mAscent; }
    float GetDescent() const { return mSize - mAscent; }
    float GetSize() const { return mSize; }
    // The pitch of lines.
    float GetLineHeight() const { return mSize + mLineGap; }
    float GetLineGap() const { return mLineGap; }

    // Lays the text out and, with a context, draws it: every batch of glyph vertices goes through the sink's
    // ApplyToVertices (the text's alignment and chain) and the context's world transform. The measured block
    // goes to the size when given, before any vertex reaches the sink. Without a context nothing is drawn.
    virtual QVResultEnum Draw(Graphics* graphics, const DrawParam& sink, std::u16string_view text,
                              const TextFormat& format, math::Point2* outSize) = 0;
    virtual bool HasChar(char16_t c) const = 0;

    // A text draw bound to no context: its outputs measure the text when it dies.
    DrawUntransformedParam<DrawTextParam> CreateTextParam(TextSource text);

protected:
    float mAscent = 0.f;
    float mSize = 0.f;
    float mLineGap = 0.f;
};

}  // namespace render
