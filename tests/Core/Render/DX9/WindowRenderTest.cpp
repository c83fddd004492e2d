/*
 * Takes a real window through a whole frame: create it, start a renderer on it, draw one small
 * image, replay the recorded commands and read the back buffer. The renderer lives in an inner
 * block, so it is gone before the window is finished.
 */
#include "Core/App/Window.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Platform/Gpu/GlDevice.h"
#include "support/DesktopEvents.h"
#include "support/GlDriver.h"
#include "support/RecordingInputListener.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(WindowRenderTest, TheDefaultDeviceDrawsIntoTheWindowsBackBuffer) {
    test::KeepGlDriverLoaded();
    test::RecordingInputListener listener;
    test::ScalingConverter converter{1.0f, 0.0f};
    input::InputWin32 input{&listener, &converter};
    app::Window window(&input, true);
    const render::RenderInitParam layout = test::ScreenParam(64, 32);
    ASSERT_EQ(window.Create(layout, u"render"), QV_OK);
    test::TakeAllMessages();
    {
        render::RenderDX9 renderer;
        ASSERT_EQ(renderer.InitRender(&window, layout), QV_OK);
        render::Image image = test::ImageOf(renderer, 2, 2, std::vector<uint32_t>(4, 0xFF20C040));
        ASSERT_TRUE(renderer.IsDeviceReady());
        ASSERT_EQ(renderer.BeginScene(), QV_OK);
        {
            render::Graphics graphics(&renderer);
            graphics.Clear(render::CLEAR_TARGET, {0, 0, 0, 1}, 1.f, 0);
            graphics.DrawImage(image).Translate(3, 4);
        }
        ASSERT_EQ(renderer.EndScene(), QV_OK);
        ASSERT_EQ(renderer.Present(), QV_OK);
        // Drawing only fills a command buffer; the device gets the commands here, so the pixels
        // can be read only afterwards.
        ASSERT_EQ(renderer.ReplayCommandBuffer(), QV_OK);

        std::vector<uint32_t> pixels;
        ASSERT_TRUE(static_cast<gpu::GlDevice*>(renderer.GetDevice())->ReadPixels(nullptr, &pixels));
        // The 2x2 image at (3, 4) covers columns 3 and 4 of rows 4 and 5. Column 5 is the first
        // one outside and keeps the clear colour.
        EXPECT_EQ(pixels[4 * 64 + 3], 0xFF20C040u);
        EXPECT_EQ(pixels[5 * 64 + 4], 0xFF20C040u);
        EXPECT_EQ(pixels[4 * 64 + 5], 0xFF000000u);
    }
    render::RenderDX9 withoutWindow;
    // Without a window, initialisation must fail and not crash.
    EXPECT_EQ(withoutWindow.InitRender(nullptr, layout), QV_FAIL);
    window.Finish();
    window.Update(0.f);
    test::TakeAllMessages();
}

}  // namespace
