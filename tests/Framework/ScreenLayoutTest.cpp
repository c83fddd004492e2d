/*
 * Feeds sets of monitors to ComputeScreenLayout and checks the window, bars, projections and
 * scales that come back against a table of expected rectangles. Input and Monitor build the
 * request with a made-up window decoration and a plain pixel projection, so no window is opened.
 * The main test walks the table and ties the results to each other: window pixels go back to
 * design units through ToDesign, and design units go forward to clip space through Clip. The last
 * test turns off side bars, which the table leaves at their default.
 */
#include "Framework/ScreenLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using framework::ScreenLayout;
using math::RectF;

// Pixel projection with y pointing down: (0, 0) goes to clip (-1, 1) and (width, height) to (1,
// -1). The scale sits in m[0] and m[5] and the shift in m[12] and m[13], the places Clip reads
// them from.
void Ortho(float width, float height, math::Matrix4& out) {
    out.SetIdentity();
    out.m[0] = 2.f / width;
    out.m[5] = -2.f / height;
    out.m[12] = -1.f;
    out.m[13] = 1.f;
}

// A decoration of 10 x 30 pixels around the client.
framework::ScreenLayoutInput Input(std::vector<app::MonitorInfo> monitors) {
    framework::ScreenLayoutInput input;
    input.monitors = std::move(monitors);
    // Turns a client size into the outer window size. The widest design, 1366 x 768, becomes 1376
    // x 798, and it is this outer size that has to fit the work area.
    input.outerSize = [](uint32_t w, uint32_t h, uint32_t& outW, uint32_t& outH) {
        outW = w + 10;
        outH = h + 30;
    };
    input.orthoProjection = Ortho;
    return input;
}

// The second rectangle is the work area. The panel is cut off the bottom of the monitor, so a
// height of 1080 with a panel of 40 leaves 1040 rows for a window.
app::MonitorInfo Monitor(int w, int h, int panel = 0, int x = 0, bool primary = true) {
    return {math::Rect(x, 0, w, h), math::Rect(x, 0, w, h - panel), primary};
}

struct Screen {
    std::string name;
    std::vector<app::MonitorInfo> monitors;
    // What is asked for; outWindowed is what comes out, and it is false when the window does not
    // fit.
    bool windowed;
    // Expected:
    bool outWindowed;
    // True only where a window was asked for and did not fit, which tells a forced full screen
    // from a requested one.
    bool tooLarge;
    math::Rect window;  // position and client size
    RectF visible;
    RectF picture;  // where the design space lands, in window pixels
    // In the table a target goes with a picture taller than the 768 design rows; at scale 1 or
    // below the picture is drawn straight to the screen.
    bool target;
    RectF bar1;  // empty without bars; pixels with the target, else design coordinates
    RectF bar2;
};

// For 5:4, 1280 pixels over 1024 units is a scale of 1.25, so 768 rows become 960 and the 64 left
// over make two bars of 32. For 16:9, 768 * 16 / 9 = 1365.33 is cut to 1365 units; centred on x =
// 512, the view starts at -170.5. For the window that fits, the outer 1376 x 798 is centred in a
// work area of 1920 x 1040, which gives x = 272 and y = 121.
const Screen kScreens[] = {
    {"exact widest", {Monitor(1366, 768)}, false, false, false, {0, 0, 1366, 768},
     {-171, 0, 1366, 768}, {0, 0, 1366, 768}, false, {}, {}},
    {"design 4:3", {Monitor(1024, 768)}, false, false, false, {0, 0, 1024, 768},
     {0, 0, 1024, 768}, {0, 0, 1024, 768}, false, {}, {}},
    {"16:9 enlarged", {Monitor(1920, 1080)}, false, false, false, {0, 0, 1920, 1080},
     {-170.5f, 0, 1365, 768}, {0, 0, 1920, 1080}, true, {}, {}},
    {"5:4 letterbox", {Monitor(1280, 1024)}, false, false, false, {0, 0, 1280, 1024},
     {0, 0, 1024, 768}, {0, 32, 1280, 960}, true, {0, 0, 1280, 32}, {0, 992, 1280, 32}},
    {"64:27 side bars", {Monitor(2560, 1080)}, false, false, false, {0, 0, 2560, 1080},
     {-171, 0, 1366, 768}, {320, 0, 1920, 1080}, true, {0, 0, 320, 1080}, {2240, 0, 320, 1080}},
    {"small 4:3 shrunk", {Monitor(800, 600)}, false, false, false, {0, 0, 800, 600},
     {0, 0, 1024, 768}, {0, 0, 800, 600}, false, {}, {}},
    // Letterbox drawn straight: bars of 395 pixels are 526.67 design units above and below the picture.
    {"portrait", {Monitor(768, 1366)}, false, false, false, {0, 0, 768, 1366},
     {0, 0, 1024, 768}, {0, 395, 768, 576}, false, {0, -526.6667f, 1024, 526.6667f}, {0, 768, 1024, 526.6667f}},
    // The primary monitor, not the first, holds the window, centred in its work area.
    {"windowed fits", {Monitor(1280, 1024, 0, -1280, false), Monitor(1920, 1080, 40)}, true, true, false,
     {272, 121, 1366, 768}, {-171, 0, 1366, 768}, {0, 0, 1366, 768}, false, {}, {}},
    {"windowed too large", {Monitor(1280, 1024, 40)}, true, false, true, {0, 0, 1280, 1024},
     {0, 0, 1024, 768}, {0, 32, 1280, 960}, true, {0, 0, 1280, 32}, {0, 992, 1280, 32}},
    // 688:399 lies between the design and the widest aspect: no bars, the screen's own ratio.
    {"windowed, work area one pixel short", {Monitor(1376, 798, 1)}, true, false, true, {0, 0, 1376, 798},
     {-150, 0, 1324, 768}, {0, 0, 1376, 798}, true, {}, {}},
    {"no monitor: a window of its own", {}, true, true, false, {0, 0, 1366, 768},
     {-171, 0, 1366, 768}, {0, 0, 1366, 768}, false, {}, {}},
    {"no monitor, full screen", {}, false, false, false, {0, 0, 1366, 768},
     {-171, 0, 1366, 768}, {0, 0, 1366, 768}, false, {}, {}},
};

// The tolerance is needed because some expected values are rounded fractions, such as 526.6667 for
// 395 / 0.75.
void ExpectRect(const RectF& actual, const RectF& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.w, expected.w, 0.01f) << what;
    EXPECT_NEAR(actual.h, expected.h, 0.01f) << what;
}

// Transforms a point with z = 0 and w = 1 as a row vector, so the translation comes from m[12] and
// m[13]. There is no divide by w, which is enough for orthographic matrices.
math::Point2 Clip(const math::Matrix4& m, float x, float y) {
    return {x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13]};
}

TEST(ScreenLayoutTest, FitsTheDesignSpaceToEveryScreen) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        // Both results are fresh for each row, so a field left unset cannot pass on the value of
        // the row before.
        render::RenderInitParam param;
        ScreenLayout layout;
        framework::ComputeScreenLayout(Input(screen.monitors), screen.windowed, param, layout);

        EXPECT_EQ(param.mWindowed, screen.outWindowed);
        EXPECT_EQ(param.mTooLarge, screen.tooLarge);
        EXPECT_EQ(param.mWindowX, screen.window.x);
        EXPECT_EQ(param.mWindowY, screen.window.y);
        EXPECT_EQ(param.mWidth, static_cast<uint32_t>(screen.window.w));
        EXPECT_EQ(param.mHeight, static_cast<uint32_t>(screen.window.h));
        // The outer width includes the decoration only in a window; full screen has none, so there
        // it equals the client width.
        EXPECT_EQ(param.mWindowWidth, param.mWidth + (screen.outWindowed ? 10u : 0u));
        ExpectRect(layout.mVisibleDesign, screen.visible, "visible design");

        // The picture's edges in window pixels are the visible design rectangle's edges.
        const RectF& p = screen.picture;
        const math::Point2 topLeft = framework::ToDesign(layout, {p.x, p.y});
        const math::Point2 bottomRight = framework::ToDesign(layout, {p.x + p.w, p.y + p.h});
        EXPECT_NEAR(topLeft.x, screen.visible.x, 0.01f);
        EXPECT_NEAR(topLeft.y, 0.f, 0.01f);
        EXPECT_NEAR(bottomRight.x, screen.visible.x + screen.visible.w, 0.01f);
        EXPECT_NEAR(bottomRight.y, 768.f, 0.01f);

        // An empty bar1 in the table means that no bars are expected, and the bar rectangles are
        // then not compared.
        const bool bars = screen.bar1.w > 0.f;
        EXPECT_EQ(layout.mHasBars, bars);
        if (bars) {
            // Side bars share their height and differ in x. Letterbox bars share x as well and
            // differ in y, so for them this is false.
            EXPECT_EQ(layout.mVerticalBars, screen.bar1.h == screen.bar2.h && screen.bar1.x != screen.bar2.x);
            ExpectRect(layout.mBar1, screen.bar1, "bar 1");
            ExpectRect(layout.mBar2, screen.bar2, "bar 2");
        }

        EXPECT_EQ(param.mUseTarget, screen.target);
        const float cw = static_cast<float>(param.mWidth);
        const float ch = static_cast<float>(param.mHeight);
        if (screen.target) {
            EXPECT_EQ(param.mTargetWidth, static_cast<uint32_t>(screen.visible.w));
            EXPECT_EQ(param.mTargetHeight, 768u);
            // The visible design rectangle fills the target; the target, centred and scaled, fills the picture.
            const math::Point2 first = Clip(param.mTargetProjection, screen.visible.x, 0.f);
            const math::Point2 last = Clip(param.mTargetProjection, screen.visible.x + screen.visible.w, 768.f);
            EXPECT_NEAR(first.x, -1.f, 1e-4f);
            EXPECT_NEAR(first.y, 1.f, 1e-4f);
            EXPECT_NEAR(last.x, 1.f, 1e-4f);
            EXPECT_NEAR(last.y, -1.f, 1e-4f);
            // The two scales are checked separately because they can differ slightly: for 16:9 it
            // is 1920 / 1365 = 1.4066 across and 1080 / 768 = 1.40625 down.
            EXPECT_NEAR(layout.mTargetScale.x * screen.visible.w, p.w, 0.5f);
            EXPECT_NEAR(layout.mTargetScale.y * 768.f, p.h, 0.01f);
            EXPECT_NEAR(layout.mTargetCenter.x, cw / 2.f, 0.01f);
            EXPECT_NEAR(layout.mTargetCenter.y, ch / 2.f, 0.01f);
            // The screen itself is plain pixels: the bars are drawn where they lie.
            EXPECT_NEAR(Clip(param.mProjection, cw, ch).x, 1.f, 1e-4f);
        } else {
            // Design edges land on the picture's pixel edges.
            const math::Point2 first = Clip(param.mProjection, screen.visible.x, 0.f);
            const math::Point2 last = Clip(param.mProjection, screen.visible.x + screen.visible.w, 768.f);
            // A window pixel turned into clip space by hand. In the portrait row the top edge at
            // 395 of 1366 gives 1 - 790 / 1366 = 0.42.
            EXPECT_NEAR(first.x, 2.f * p.x / cw - 1.f, 1e-4f);
            EXPECT_NEAR(first.y, 1.f - 2.f * p.y / ch, 1e-4f);
            EXPECT_NEAR(last.x, 2.f * (p.x + p.w) / cw - 1.f, 1e-4f);
            EXPECT_NEAR(last.y, 1.f - 2.f * (p.y + p.h) / ch, 1e-4f);
            // Scissor mapping: (design + offset) * scale is the window pixel.
            EXPECT_NEAR((screen.visible.x + param.mScreenOffsetX) * param.mScreenScaleX, p.x, 0.01f);
            // In the portrait row the scale is 0.75, so an offset of 526.67 design units puts
            // design row 0 on pixel 395.
            EXPECT_NEAR((0.f + param.mScreenOffsetY) * param.mScreenScaleY, p.y, 0.01f);
        }
    }
}

// Without side bars a wide screen is stretched: the whole width shows the widest design.
TEST(ScreenLayoutTest, WideScreenWithoutSideBarsStretches) {
    framework::ScreenLayoutInput input = Input({Monitor(2560, 1080)});
    // With the default the same monitor gets side bars of 320 pixels in the table.
    input.sideBarsAllowed = false;
    render::RenderInitParam param;
    ScreenLayout layout;
    framework::ComputeScreenLayout(input, false, param, layout);
    EXPECT_TRUE(layout.mWideScreen);
    EXPECT_FALSE(layout.mHasBars);
    EXPECT_NEAR(framework::ToDesign(layout, {0.f, 0.f}).x, -171.f, 0.01f);
    // The right edge is -171 + 1366 = 1195. The picture is thus scaled by about 1.87 across but
    // 1.41 down.
    EXPECT_NEAR(framework::ToDesign(layout, {2560.f, 0.f}).x, 1195.f, 0.01f);
}

}  // namespace
