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
    // The context's renderer and state given by a caller that sees the context whole: built in place, without
    // the call of Bind.
    GraphicsFriend(Graphics* graphics, Render* render, RenderState* state)
        : mGraphics(graphics), mRender(render), mState(state) {}

    void Bind(Graphics* graphics);

    Graphics* mGraphics = nullptr;
    Render* mRender = nullptr;
    RenderState* mState = nullptr;
};

}  // namespace render
