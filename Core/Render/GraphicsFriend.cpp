/*
 * Ties a drawing helper to a context, or clears all three pointers for null; the state pointer
 * leads into the context, which must therefore outlive the binding.
 */
#include "Core/Render/GraphicsFriend.h"

#include "Core/Render/Graphics.h"

namespace render {

void GraphicsFriend::Bind(Graphics* graphics) {
    mGraphics = graphics;
    mRender = graphics != nullptr ? graphics->GetRender() : nullptr;
    mState = graphics != nullptr ? &graphics->GetState() : nullptr;
}

}  // namespace render
