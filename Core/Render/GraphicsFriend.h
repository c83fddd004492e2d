#pragma once

namespace render {

class Graphics;
class Render;
struct RenderState;

// The first part of everything that draws through a draw context: the context, its renderer and its state.
// Unbound (no context), it can measure but not draw.
struct GraphicsFriend {
    GraphicsFriend() = default;
    explicit GraphicsFriend(Graphics* graphics) { Bind(graphics); }

    void Bind(Graphics* graphics);

    Graphics* mGraphics = nullptr;
    Render* mRender = nullptr;
    RenderState* mState = nullptr;
};

}  // namespace render
