/*
 * Makes real SDL windows on the offscreen display and compares what the Window class reports with
 * what SDL says about the native window. Tests that need a window open a VideoSession first and
 * keep it longer than the window. The list of windows and the state of SDL's video are shared by
 * the whole process, which is why the last test can run only while video is not started.
 */
#include "Platform/Desktop/Monitors.h"
#include "Platform/Desktop/VideoSession.h"
#include "Platform/Desktop/Window.h"
#include "support/ScopedEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The title has a two-byte UTF-8 letter, so a wrong conversion on its way to SDL would show.
desktop::WindowOptions Options(bool fullScreen) {
    desktop::WindowOptions options;
    options.title = "Glimmer \xc3\xa9";
    options.x = 10;
    options.y = 20;
    options.width = 300;
    options.height = 200;
    options.fullScreen = fullScreen;
    options.nativeFlags = SDL_WINDOW_BORDERLESS;
    return options;
}

TEST(Window, IsMadeWithItsTitleSizeAndFlags) {
    desktop::VideoSession video;
    ASSERT_TRUE(video.IsOpen()) << video.GetError();
    std::string error;
    std::unique_ptr<desktop::Window> window = desktop::Window::Create(Options(false), nullptr, &error);
    ASSERT_NE(window, nullptr) << error;
    SDL_Window* native = window->GetNative();
    EXPECT_STREQ(SDL_GetWindowTitle(native), "Glimmer \xc3\xa9");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(native, &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    EXPECT_TRUE(SDL_GetWindowFlags(native) & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(window->IsShownNormally());
    EXPECT_EQ(desktop::Window::Find(window->GetId()), window.get());
    const desktop::FrameSize frame = window->GetFrameSize();
    // Comparing the sum with 0 covers the four sides in one check, as long as none of them is
    // negative.
    EXPECT_EQ(frame.top + frame.left + frame.bottom + frame.right, 0) << "the offscreen display has no decoration";
}

TEST(Window, SwitchesBetweenFullScreenOnTheDesktopAndAWindow) {
    desktop::VideoSession video;
    ASSERT_TRUE(video.IsOpen()) << video.GetError();
    std::string error;
    std::unique_ptr<desktop::Window> window = desktop::Window::Create(Options(true), nullptr, &error);
    ASSERT_NE(window, nullptr) << error;
    const std::vector<desktop::Monitor> monitors = desktop::EnumerateMonitors();
    ASSERT_FALSE(monitors.empty());
    SDL_Window* native = window->GetNative();
    // SDL's desktop full screen flag includes the bit of plain full screen, so the test compares
    // the whole mask; a check for any bit would also accept plain full screen.
    EXPECT_EQ(SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(native, &width, &height);
    EXPECT_EQ(width, monitors[0].bounds.width);
    EXPECT_EQ(height, monitors[0].bounds.height);
    EXPECT_FALSE(window->IsShownNormally());

    // The window leaves full screen before it is resized. The new size differs from the 300 by 200
    // it was made with, so the check below sees the effect of SetSize and not just a return to the
    // old size.
    window->SetFullScreen(false);
    window->SetSize(400, 300);
    EXPECT_EQ(SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN, 0u);
    SDL_GetWindowSize(native, &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    EXPECT_TRUE(window->IsShownNormally());
}

TEST(Window, HiddenByDestroyAndShownAgainByRestore) {
    desktop::VideoSession video;
    ASSERT_TRUE(video.IsOpen()) << video.GetError();
    std::string error;
    std::unique_ptr<desktop::Window> first = desktop::Window::Create(Options(false), nullptr, &error);
    std::unique_ptr<desktop::Window> second = desktop::Window::Create(Options(false), nullptr, &error);
    ASSERT_NE(second, nullptr) << error;
    // The list keeps the order in which the windows were made.
    EXPECT_EQ(desktop::Window::All(), (std::vector<desktop::Window*>{first.get(), second.get()}));
    first->Hide();
    EXPECT_FALSE(SDL_GetWindowFlags(first->GetNative()) & SDL_WINDOW_SHOWN);
    first->Restore();
    EXPECT_TRUE(SDL_GetWindowFlags(first->GetNative()) & SDL_WINDOW_SHOWN);
    // Destroy hides the native window and takes it off the list, but GetNative still gives a
    // handle that SDL can be asked about while the Window object exists.
    first->Destroy();
    EXPECT_FALSE(SDL_GetWindowFlags(first->GetNative()) & SDL_WINDOW_SHOWN);
    EXPECT_EQ(desktop::Window::All(), (std::vector<desktop::Window*>{second.get()}));
}

TEST(Monitors, TheOffscreenDisplayIsOnePrimaryMonitor) {
    // No VideoSession is opened here: the monitors can be listed without one.
    const std::vector<desktop::Monitor> monitors = desktop::EnumerateMonitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_GT(monitors[0].bounds.width, 0);
    EXPECT_GT(monitors[0].bounds.height, 0);
    // The work area may be as large as the monitor but never larger.
    EXPECT_LE(monitors[0].workArea.width, monitors[0].bounds.width);
    EXPECT_LE(monitors[0].workArea.height, monitors[0].bounds.height);
}

TEST(Window, WithoutADisplayThereIsNoWindowAndNoMonitor) {
    // SDL reads the driver's name when its video starts. If video is already running, the name
    // below would have no effect and a window could be made after all.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "another test of this process keeps the display open";
    }
    test::ScopedEnvironment driver("SDL_VIDEODRIVER", "no-such-driver");
    std::string error;
    // Failure is a null window with a text in error, and for the monitors an empty list.
    EXPECT_EQ(desktop::Window::Create(Options(false), nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(desktop::EnumerateMonitors().empty());
}

}  // namespace
