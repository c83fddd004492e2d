/*
 * Starts a text chain on this font with a null context, so it measures without drawing.
 */
#include "Core/Render/Font.h"

#include <utility>

namespace render {

DrawUntransformedParam<DrawTextParam> Font::CreateTextParam(TextSource text) {
    return DrawUntransformedParam<DrawTextParam>(DrawTextParam(nullptr, this, std::move(text)));
}

}  // namespace render
