#pragma once

#include "Core/Math/RectF.h"

namespace render {

class Buffer;
class ShaderImpl;
class Texture;

// Blend modes of a render state.
enum : int {
    BLEND_OPAQUE = 0,
    BLEND_ALPHA = 1,
    BLEND_ADDITIVE = 2,
};

// The device state a draw needs. A draw context keeps one; the renderer keeps what it last recorded and what
// the next draw asks for.
struct RenderState {
    Texture* mTarget = nullptr;  // null: the back buffer
    float mTargetScaleX = 1.f;   // design coordinates to target pixels: (x + offset) x scale
    float mTargetScaleY = 1.f;
    float mTargetOffsetX = 0.f;
    float mTargetOffsetY = 0.f;
    ShaderImpl* mShader = nullptr;
    Buffer* mVertexBuffer = nullptr;
    Buffer* mIndexBuffer = nullptr;
    int mBlendMode = BLEND_OPAQUE;
    bool mScissorEnable = false;
    math::RectF mScissorRect;  // in the target's design coordinates
    bool mDepthEnable = false;
    bool mDepthWrite = true;
};

}  // namespace render
