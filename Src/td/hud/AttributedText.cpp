/*
 * Lays out one line of text mixed with pictures. Building cuts the text at each registered
 * character into string and picture chunks and stores each chunk's width; drawing then places them
 * side by side around the centre, using those widths. Changes to the text, the font or the
 * registered pictures show only after the next build.
 */
#include "td/hud/AttributedText.h"

#include "Core/Render/DrawImageParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

#include <utility>

namespace {

// The transform with a move of dx along its own x axis made first, so that the offset scales and turns
// with the text instead of being taken in screen pixels.
math::Transform2D movedAlongX(const math::Transform2D& transform, float dx) {
    // The first matrix column is where the x axis points after scaling and turning: at scale 2
    // without rotation, a dx of 10 moves the text by 20.
    const math::Matrix3& m = transform.GetMatrix();
    math::Transform2D moved = transform;
    moved.Translate(m.m[0][0] * dx, m.m[1][0] * dx);
    return moved;
}

}  // namespace

AttributedStringChunk::AttributedStringChunk(base::WString run, render::Font* font) : text(std::move(run)) {
    if (font != nullptr) {
        auto measure = font->CreateTextParam(text);
        // The measured width comes back through this pointer into the chunk's own field; without a
        // font the width stays 0.
        measure->mOutWidth = &width;
    }
}

void AttributedStringChunk::draw(render::Graphics& graphics, const math::Transform2D& transform) const {
    auto draw = graphics.DrawText(text);
    draw->mHAlign = render::ALIGN_START;
    draw->mVAlign = render::ALIGN_CENTER;
    draw.Transform(transform);
}

AttributedImageChunk::AttributedImageChunk(const render::Image* image) : picture(image) {
    width = picture != nullptr ? static_cast<float>(picture->GetWidth()) : 0.0f;
}

void AttributedImageChunk::draw(render::Graphics& graphics, const math::Transform2D& transform) const {
    if (picture == nullptr || picture->IsEmpty()) {
        return;
    }
    auto draw = graphics.DrawImage(*picture);
    draw->mHAlign = render::ALIGN_START;
    draw->mVAlign = render::ALIGN_CENTER;
    draw.Transform(transform);
}

void AttributedText::registerImage(char16_t character, const render::Image* picture) {
    mPictures[character] = picture;
}

void AttributedText::build() {
    chunks.clear();
    render::Font* measuring = getFont();
    size_t runStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto registered = mPictures.find(text[i]);
        if (registered == mPictures.end()) {
            continue;
        }
        // Neighbouring pictures get no empty run between them: with "$" registered, "a$$b" gives
        // "a", two pictures and "b", while "5$" gives "5", a picture and the closing empty run.
        if (i > runStart) {
            chunks.push_back(std::make_unique<AttributedStringChunk>(text.substr(runStart, i - runStart), measuring));
        }
        chunks.push_back(std::make_unique<AttributedImageChunk>(registered->second));
        runStart = i + 1;
    }
    chunks.push_back(std::make_unique<AttributedStringChunk>(text.substr(runStart), measuring));
}

float AttributedText::totalWidth() const {
    float total = 0.0f;
    for (const auto& chunk : chunks) {
        total += chunk->width;
    }
    return total;
}

void AttributedText::draw(render::Graphics& graphics, const math::Transform2D& transform) const {
    if (render::Font* own = getFont()) {
        // The font remains set in the context afterwards, as nothing here restores the previous
        // one.
        graphics.SetFont(own);
    }
    // Starting half the total to the left centres the line: chunks 30 and 10 wide begin at -20 and
    // 10.
    float x = -totalWidth() * 0.5f;
    for (const auto& chunk : chunks) {
        chunk->draw(graphics, movedAlongX(transform, x));
        x += chunk->width;
    }
}

render::Font* AttributedText::getFont() const {
    return font.As<render::Font>();
}
