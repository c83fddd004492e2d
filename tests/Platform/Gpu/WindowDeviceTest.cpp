/*
 * Runs a real GL device on an SDL window through clear, present and read-back, then forces a loss
 * by overriding the window state.
 */
#include "GpuTestSupport.h"
#include "support/GlDriver.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace gputest {

namespace {

// A device on a window of the application's kind; presenting blits its back buffer into the window.
TEST(WindowDeviceTest, PresentsIntoItsWindowAndFollowsItsState) {
    test::KeepGlDriverLoaded();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("device", 0, 0, 40, 20, gpu::GlDevice::WindowFlags());
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope ends the device's life before the window it presents to is destroyed.
        std::string error;
        auto device = gpu::GlDevice::CreateForWindow(window, {40, 20, true}, &error);
        ASSERT_NE(device, nullptr) << error;
        EXPECT_TRUE(device->Clear(gpu::kClearTarget, 0xFF336699, 1.0f, 0));
        EXPECT_EQ(device->TestCooperativeLevel(), gpu::Status::Ok) << "a window is never lost";
        EXPECT_EQ(device->Present(), gpu::Status::Ok);
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(device->ReadPixels(nullptr, &pixels));
        EXPECT_EQ(pixels[0], 0xFF336699u) << "presenting keeps the back buffer";
        // Poses as full screen and inactive. The real window is never lost, so the override is
        // what makes Present report the loss.
        device->OverrideWindowState(gpu::WindowState{true, false, false});
        EXPECT_EQ(device->Present(), gpu::Status::DeviceLost);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

}  // namespace gputest
