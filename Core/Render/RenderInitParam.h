#pragma once

#include "Core/Math/Matrix4.h"

#include <cstdint>

namespace render {

// The screen layout the application computes and hands to the window, the renderer and its render target.
struct RenderInitParam {
    int32_t mWindowX = 0;
    int32_t mWindowY = 0;
    uint32_t mWindowWidth = 0;  // outer size
    uint32_t mWindowHeight = 0;
    uint32_t mWidth = 0;  // client size: the back buffer
    uint32_t mHeight = 0;
    bool mWindowed = false;
    bool mUseTarget = false;
    bool mTooLarge = false;  // a window was asked for but does not fit the work area

    // Design coordinates to the screen: an orthographic projection of the back-buffer size, or the given one.
    bool mMakeOrthoProjection = false;
    math::Matrix4 mProjection{true};
    // Design coordinates to back-buffer pixels: (x + offset) x scale. They place scissor rectangles.
    float mScreenScaleX = 1.f;
    float mScreenScaleY = 1.f;
    float mScreenOffsetX = 0.f;
    float mScreenOffsetY = 0.f;

    // The off-screen target drawn instead of the screen when the picture is enlarged.
    uint32_t mTargetWidth = 0;
    uint32_t mTargetHeight = 0;
    math::Matrix4 mTargetProjection{true};
    float mTargetScaleX = 1.f;
    float mTargetScaleY = 1.f;
    float mTargetOffsetX = 0.f;
    float mTargetOffsetY = 0.f;
};

}  // namespace render
