#pragma once

#include "Core/App/MonitorInfo.h"
#include "Core/Math/Matrix4.h"
#include "Core/Math/Point2.h"
#include "Core/Math/RectF.h"
#include "Core/Render/RenderInitParam.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace framework {

// What the layout depends on: the desktop, the design space and the window decoration.
struct ScreenLayoutInput {
    std::vector<app::MonitorInfo> monitors;
    uint32_t designWidth = 1024;
    uint32_t designHeight = 768;
    uint32_t maxDesignWidth = 1366;
    bool sideBarsAllowed = true;
    // The outer size of a window around a client of the given size.
    std::function<void(uint32_t clientWidth, uint32_t clientHeight, uint32_t& width, uint32_t& height)> outerSize;
    // The renderer's orthographic projection of a surface of that size.
    std::function<void(float width, float height, math::Matrix4& out)> orthoProjection;
};

// How the design space sits on the screen, besides the record the window and the renderer read.
struct ScreenLayout {
    // Window pixels to design coordinates: design = scale * (window + offset).
    math::Point2 mScale{1.f, 1.f};
    math::Point2 mOffset;
    math::RectF mVisibleDesign;
    bool mWideScreen = false;
    bool mHasBars = false;
    bool mVerticalBars = false;
    // In design coordinates when drawn straight to the screen, in screen pixels with the off-screen target.
    math::RectF mBar1;
    math::RectF mBar2;
    // How the off-screen target is drawn onto the screen.
    math::Point2 mTargetScale{1.f, 1.f};
    math::Point2 mTargetCenter;
};

// The monitor the game uses: the first primary one, else the first; null when there is none.
const app::MonitorInfo* ChooseMonitor(const std::vector<app::MonitorInfo>& monitors);

// Fits the design space to a window (when asked and it fits the work area) or to the whole monitor. Without
// a monitor the window is laid out as if the work area were exactly its size.
void ComputeScreenLayout(const ScreenLayoutInput& input, bool windowed, render::RenderInitParam& param,
                         ScreenLayout& layout);

// A window point in design coordinates.
math::Point2 ToDesign(const ScreenLayout& layout, const math::Point2& point);

}  // namespace framework
