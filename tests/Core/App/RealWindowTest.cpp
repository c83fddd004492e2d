/*
 * Drives a real SDL window with real pointer moves and key presses, and checks what reaches the
 * input listener and what size the window takes. One test starts this same program again under
 * Xvfb, and the other does the work inside that X server and skips itself elsewhere. Events arrive
 * asynchronously, so each step first acts, then pumps window updates until the awaited line or
 * size shows up. The listener's record is shared by all steps, and Take is called between them so
 * that each step judges just its own lines.
 */
#include "Core/App/Window.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Render/RenderInitParam.h"
#include "Platform/Desktop/Window.h"
#include "support/GlDriver.h"
#include "support/RecordingInputListener.h"
#include "support/XvfbSession.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using Lines = std::vector<std::string>;

class SwitchWindow : public app::Window {
public:
    using app::Window::Window;
    // Reads the flag and clears it in one go, so a request is reported to one caller once.
    bool TakeSwitchRequest() { return std::exchange(mSwitchRequested, false); }
};

// The windowed position matters to the pointer steps below: 320 x 200 at (100, 100) covers x 100
// to 419 and y 100 to 299, so (150, 150) is inside and (700, 700) outside.
render::RenderInitParam Layout(bool windowed, uint32_t width, uint32_t height) {
    render::RenderInitParam layout;
    layout.mWindowed = windowed;
    layout.mWindowX = windowed ? 100 : 0;
    layout.mWindowY = windowed ? 100 : 0;
    layout.mWindowWidth = layout.mWidth = width;
    layout.mWindowHeight = layout.mHeight = height;
    return layout;
}

// The window's updates until the X server's events have done what is awaited, or two seconds passed.
template <class Done>
bool ServeUntil(SwitchWindow& window, Done done) {
    // The limit counts the sleeps, not the time spent in Update: 1000 rounds of 2 ms each.
    for (int elapsed = 0; elapsed < 2000; elapsed += 2) {
        window.Update(0.002f);
        if (done()) {
            return true;
        }
        SDL_Delay(2);
    }
    return false;
}

// Compares the start of the last recorded line, so "move " matches a move to whatever position.
bool EndsWith(const Lines& lines, const std::string& prefix) {
    return !lines.empty() && lines.back().rfind(prefix, 0) == 0;
}

bool SizeIs(SwitchWindow& window, int width, int height) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window.GetHandle()->GetNative(), &w, &h);
    return w == width && h == height;
}

// Runs inside the X server the test below starts; elsewhere it has nothing to run on.
TEST(RealWindow, OnAnXServer) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by RealWindow.UnderXvfb";
    }
    test::KeepGlDriverLoaded();
    test::RecordingInputListener listener;
    test::ScalingConverter converter(1.0f, 0.0f);
    input::InputWin32 input(&listener, &converter);
    SwitchWindow window(&input, true);
    ASSERT_EQ(window.Create(Layout(true, 320, 200), u"real"), QV_OK);

    // The pointer comes in and goes out again: a last move at the edge, then the leave.
    SDL_WarpMouseGlobal(150, 150);
    ASSERT_TRUE(ServeUntil(window, [&] { return EndsWith(listener.events, "move "); }));
    SDL_WarpMouseGlobal(700, 700);
    ASSERT_TRUE(ServeUntil(window, [&] { return EndsWith(listener.events, "leave "); }));
    const Lines pointer = listener.Take();
    ASSERT_GE(pointer.size(), 3u);
    EXPECT_EQ(pointer.front().rfind("move ", 0), 0u);
    EXPECT_EQ(pointer[pointer.size() - 2].rfind("move ", 0), 0u);
    // Cuts off "leave " (6 characters) and "move " (5), which leaves the bare coordinates to
    // compare.
    EXPECT_EQ(pointer.back().substr(6), pointer[pointer.size() - 2].substr(5)) << "the leave is where the move was";
    EXPECT_EQ(pointer.back().rfind("leave ", 0), 0u);

    // Real key presses: a letter with its character, and Alt+Enter as the switch.
    ASSERT_EQ(std::system("xdotool key a"), 0);
    ASSERT_TRUE(ServeUntil(window, [&] { return EndsWith(listener.events, "keyup"); }));
    EXPECT_EQ(listener.Take(), (Lines{"key 97", "char 97", "keyup 97"}));
    ASSERT_EQ(std::system("xdotool key alt+Return"), 0);
    bool switched = false;
    // TakeSwitchRequest clears the flag, so the result is latched in switched. Without that, a
    // request seen in one round would be lost while the final key-up is still on its way.
    ASSERT_TRUE(ServeUntil(window, [&] { return (switched = switched || window.TakeSwitchRequest()) &&
                                                EndsWith(listener.events, "keyup 0"); }));
    const Lines keys = listener.Take();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "key 271"), 0) << "Alt+Enter is no key";

    SDL_DisplayMode display;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &display), 0);
    // The full-screen layout takes the desktop's own size, so the wait can compare against the
    // same numbers.
    window.SwitchWindowMode(Layout(false, display.w, display.h), false);
    EXPECT_TRUE(ServeUntil(window, [&] { return SizeIs(window, display.w, display.h); }));
    window.SwitchWindowMode(Layout(true, 320, 200), true);
    EXPECT_TRUE(ServeUntil(window, [&] { return SizeIs(window, 320, 200); }));
}

TEST(RealWindow, UnderXvfb) {
    if (!test::HasXvfb()) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    const test::XvfbRun run = test::RunSelfUnderXvfb("RealWindow.OnAnXServer", "1024x768");
    EXPECT_TRUE(run.passed) << run.output;
}

}  // namespace
