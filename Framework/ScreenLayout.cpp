/*
 * Fits a design space of fixed height to a window or monitor and derives the numbers for drawing
 * it and for mapping points back. The pixel size is settled first, because its aspect ratio
 * decides whether bars are needed and how much of the design's width shows. The scale and offset
 * that ToDesign applies follow from that. Last comes the choice between an off-screen target and
 * drawing straight to the screen, which also settles the units of the bars.
 */
#include "Framework/ScreenLayout.h"

#include "Core/Base/Log.h"

#include <numeric>

namespace framework {

namespace {

struct Ratio {
    uint32_t w = 1;
    uint32_t h = 1;
};

// Lowest terms keep the later integer products small: 1920 by 1080 becomes 16:9. Two zeros have
// divisor 0 and give 1:1 instead of dividing by it.
Ratio ReducedRatio(uint32_t width, uint32_t height) {
    const uint32_t divisor = std::gcd(width, height);
    if (divisor == 0) {
        return {};
    }
    return {width / divisor, height / divisor};
}

math::Matrix4 Translation(float x, float y) {
    math::Matrix4 matrix(true);
    matrix.SetTranslation({x, y, 0.f});
    return matrix;
}

math::Matrix4 Scaling(float x, float y) {
    math::Matrix4 matrix(true);
    matrix.SetScale({x, y, 1.f});
    return matrix;
}

// Window position and sizes, and whether it stays a window.
void PlaceWindow(const ScreenLayoutInput& input, bool windowed, render::RenderInitParam& param) {
    const app::MonitorInfo* monitor = ChooseMonitor(input.monitors);
    if (windowed) {
        uint32_t width = input.maxDesignWidth;
        uint32_t height = input.designHeight;
        input.outerSize(input.maxDesignWidth, input.designHeight, width, height);
        if (monitor == nullptr) {
            QV_LOG(u"No monitor: the window is laid out on its own\n");
        }
        const math::Rect work = monitor != nullptr
                                    ? monitor->workArea
                                    : math::Rect(0, 0, static_cast<int>(width), static_cast<int>(height));
        // The outer size has to fit, borders included. Comparing in 64 bits keeps a huge unsigned
        // size from turning negative and passing.
        if (static_cast<int64_t>(height) <= work.h && static_cast<int64_t>(width) <= work.w) {
            param.mWindowed = true;
            param.mWidth = input.maxDesignWidth;
            param.mHeight = input.designHeight;
            param.mWindowWidth = width;
            param.mWindowHeight = height;
            // Signed, since a work area can start at a negative x. An outer width of 1382 in a
            // work area 1920 wide at x 0 gives 269.
            param.mWindowX = (work.w - static_cast<int32_t>(width)) / 2 + work.x;
            param.mWindowY = (work.h - static_cast<int32_t>(height)) / 2 + work.y;
            return;
        }
        // Falls through to the full-screen values; the flag tells this case from full screen that
        // was asked for.
        param.mTooLarge = true;
    }
    const math::Rect screen = monitor != nullptr ? monitor->monitor
                                                 : math::Rect(0, 0, static_cast<int>(input.maxDesignWidth),
                                                              static_cast<int>(input.designHeight));
    param.mWindowed = false;
    param.mWidth = param.mWindowWidth = static_cast<uint32_t>(screen.w);
    param.mHeight = param.mWindowHeight = static_cast<uint32_t>(screen.h);
    param.mWindowX = screen.x;
    param.mWindowY = screen.y;
}

// Inverse of the straight-to-screen mapping: take off the bar, undo the scale, then add the
// visible origin.
math::RectF ToDesignRect(const math::RectF& pixels, const math::Point2& barOffset, const math::Point2& scale,
                         const math::RectF& visible) {
    return {(pixels.x - barOffset.x) / scale.x + visible.x, (pixels.y - barOffset.y) / scale.y + visible.y,
            pixels.w / scale.x, pixels.h / scale.y};
}

}  // namespace

// The result points into the given list, so it is valid only while that list stays alive and
// unchanged.
const app::MonitorInfo* ChooseMonitor(const std::vector<app::MonitorInfo>& monitors) {
    for (const app::MonitorInfo& monitor : monitors) {
        if (monitor.primary) {
            return &monitor;
        }
    }
    return monitors.empty() ? nullptr : &monitors.front();
}

void ComputeScreenLayout(const ScreenLayoutInput& input, bool windowed, render::RenderInitParam& param,
                         ScreenLayout& layout) {
    // Later branches set only some of the fields, so values from an earlier layout must be cleared
    // first.
    param = {};
    layout = {};
    PlaceWindow(input, windowed, param);

    const Ratio design = ReducedRatio(input.designWidth, input.designHeight);
    const Ratio widest = ReducedRatio(input.maxDesignWidth, input.designHeight);
    const Ratio screen = ReducedRatio(param.mWidth, param.mHeight);
    const float cw = static_cast<float>(param.mWidth);
    const float ch = static_cast<float>(param.mHeight);

    // The aspect class, in the unsigned truncating arithmetic the thresholds are defined by.
    Ratio used = screen;
    float visibleWidth = cw;
    float visibleHeight = ch;
    // Truncation can hide a small difference from one of the two tests. At 5:4 against a 4:3
    // design the first sees 3 < 4, while the second compares 5 with 5 and misses it.
    if (design.h * screen.w / screen.h < design.w || screen.w < screen.h * design.w / design.h) {
        used = design;
        // 1280 by 1024 with a 4:3 design shows 960 rows, leaving a bar of 32 above and below.
        visibleHeight = static_cast<float>(design.h * param.mWidth / design.w);
        const float bar = (ch - visibleHeight) / 2.f;
        layout.mHasBars = true;
        layout.mBar1 = {0.f, 0.f, cw, bar};
        layout.mBar2 = {0.f, ch - bar, cw, bar};
    } else if (screen.h * widest.w / widest.h < screen.w || widest.w < widest.h * screen.w / screen.h) {
        used = widest;
        visibleWidth = static_cast<float>(widest.w * param.mHeight / widest.h);
        layout.mWideScreen = true;
        if (input.sideBarsAllowed) {
            const float bar = (cw - visibleWidth) / 2.f;
            layout.mHasBars = true;
            layout.mVerticalBars = true;
            layout.mBar1 = {0.f, 0.f, bar, ch};
            layout.mBar2 = {cw - bar, 0.f, bar, ch};
        } else {
            visibleWidth = cw;  // stretched across the screen
        }
    }

    // Signed: on a screen wider than the design, the visible part starts left of the design's origin.
    const float designHeight = static_cast<float>(input.designHeight);
    // Multiplied before dividing to lose less: 16:9 at design height 768 gives 1365, so a 1024
    // wide design is visible from x -170.5.
    const float visibleDesignWidth = static_cast<float>(used.w * input.designHeight / used.h);
    layout.mVisibleDesign = {(static_cast<float>(input.designWidth) - visibleDesignWidth) / 2.f, 0.f,
                             visibleDesignWidth, designHeight};
    const math::RectF& visible = layout.mVisibleDesign;

    layout.mScale = {visibleDesignWidth / visibleWidth, designHeight / visibleHeight};
    // ToDesign adds the offset before scaling, so it is in window pixels; the design origin is
    // divided by the scale to match.
    layout.mOffset = {(visibleWidth - cw) / 2.f + visible.x / layout.mScale.x, (visibleHeight - ch) / 2.f};

    if (visibleHeight > designHeight) {
        // Enlarged: drawn at design size into the target, which is then scaled onto the screen in pixels.
        param.mUseTarget = true;
        param.mTargetWidth = static_cast<uint32_t>(visibleDesignWidth);
        param.mTargetHeight = input.designHeight;
        math::Matrix4 ortho;
        input.orthoProjection(visibleDesignWidth, designHeight, ortho);
        // Moves the left edge of the visible part, such as -170.5, to column 0 of the target.
        param.mTargetProjection = Translation(-visible.x, -visible.y) * ortho;
        param.mTargetOffsetX = -visible.x;
        param.mTargetOffsetY = -visible.y;
        layout.mTargetScale = {visibleWidth / visibleDesignWidth, visibleHeight / designHeight};
        layout.mTargetCenter = {cw / 2.f, ch / 2.f};
        // This projection is in screen pixels, and returning here leaves the bars in pixels too.
        input.orthoProjection(cw, ch, param.mProjection);
        return;
    }
    const math::Point2 scale{visibleWidth / visibleDesignWidth, visibleHeight / designHeight};
    const math::Point2 barOffset{(cw - visibleWidth) / 2.f, (ch - visibleHeight) / 2.f};
    math::Matrix4 ortho;
    input.orthoProjection(cw, ch, ortho);
    // The leftmost factor applies first: visible origin to zero, scale to pixels, step past the
    // bar, then project.
    param.mProjection = Translation(-visible.x, -visible.y) * Scaling(scale.x, scale.y) *
                        Translation(barOffset.x, barOffset.y) * ortho;
    param.mScreenScaleX = scale.x;
    param.mScreenScaleY = scale.y;
    // The same mapping as scale * (design + offset), hence the bar is divided by the scale.
    param.mScreenOffsetX = barOffset.x / scale.x - visible.x;
    param.mScreenOffsetY = barOffset.y / scale.y - visible.y;
    if (layout.mHasBars) {
        // The projection now takes design coordinates, so the bars must too: at 800 by 640 the 20
        // pixel top bar becomes y -25.6, height 25.6.
        layout.mBar1 = ToDesignRect(layout.mBar1, barOffset, scale, visible);
        layout.mBar2 = ToDesignRect(layout.mBar2, barOffset, scale, visible);
    }
}

// Points over a bar are not clamped: at 1280 by 1024, scale 0.8 and offset -32 take y 32 to 0 and
// y 0 to -25.6.
math::Point2 ToDesign(const ScreenLayout& layout, const math::Point2& point) {
    return {layout.mScale.x * (point.x + layout.mOffset.x), layout.mScale.y * (point.y + layout.mOffset.y)};
}

}  // namespace framework
