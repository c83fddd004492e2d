#pragma once

#include "Core/Base/WideString.h"
#include "Core/Math/Transform2D.h"
#include "Core/Resource/ResourcePtr.h"

#include <map>
#include <memory>
#include <vector>

namespace render {
class Font;
class Graphics;
class Image;
}  // namespace render

// One piece of an attributed text, as wide as it draws in design pixels. The base draws nothing.
class AttributedChunk {
public:
    virtual ~AttributedChunk() = default;
    // With its left edge at the transform's origin, vertically centred on it.
    virtual void draw(render::Graphics& /*graphics*/, const math::Transform2D& /*transform*/) const {}

    float width = 0.0f;
};

// A run of text, drawn in the context's current font and colour.
class AttributedStringChunk : public AttributedChunk {
public:
    // Measured in the font; 0 wide without one.
    AttributedStringChunk(base::WString run, render::Font* font);
    void draw(render::Graphics& graphics, const math::Transform2D& transform) const override;

    base::WString text;
};

// A picture standing for a character. The picture is the registering owner's and outlives the chunk.
class AttributedImageChunk : public AttributedChunk {
public:
    explicit AttributedImageChunk(const render::Image* picture);
    void draw(render::Graphics& graphics, const math::Transform2D& transform) const override;

    const render::Image* picture;
};

// A single line of text in which every registered character is drawn as its picture ("$" as a coin).
class AttributedText {
public:
    // The character stands for the picture from the next build on; the picture is not owned.
    void registerImage(char16_t character, const render::Image* picture);
    // Splits the text into runs and pictures; the owner calls it after changing the text or the font. It
    // always ends with a text run, empty when the text ends with a picture.
    void build();
    // The chunks side by side, centred horizontally on the transform's origin, in the text's font when set.
    void draw(render::Graphics& graphics, const math::Transform2D& transform) const;
    // The sum of the chunks' widths.
    float totalWidth() const;

    render::Font* getFont() const;

    base::WString text;
    resource::ResourcePtr font;
    std::vector<std::unique_ptr<AttributedChunk>> chunks;

private:
    std::map<char16_t, const render::Image*> mPictures;
};
