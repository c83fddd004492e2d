/*
 * Tests the window against SDL events pushed by hand on an offscreen display, so that order and
 * timing are fixed. A test queues events for the window's id, pumps updates that each take one
 * message, and compares the lines recorded by the input listener or by the window's own callbacks.
 * The fixture creates the window and empties both the queue and the callback record, so a test
 * sees just what it caused. Other tests cover creation without a display, and an application that
 * passes on messages or finds a second instance.
 */
#include "Core/App/Application.h"
#include "Core/App/Thread.h"
#include "Core/App/Window.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Render/RenderInitParam.h"
#include "Platform/Desktop/Window.h"
#include "support/DesktopEvents.h"
#include "support/GlDriver.h"
#include "support/RecordingInputListener.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

render::RenderInitParam Layout(bool windowed, int32_t x, int32_t y, uint32_t width, uint32_t height) {
    render::RenderInitParam layout;
    layout.mWindowed = windowed;
    layout.mWindowX = x;
    layout.mWindowY = y;
    layout.mWindowWidth = width;
    layout.mWindowHeight = height;
    layout.mWidth = width;
    layout.mHeight = height;
    return layout;
}

// Records the activation and creation callbacks in order, and lets a test refuse the close.
class TestWindow : public app::Window {
public:
    explicit TestWindow(input::InputWin32* input) : app::Window(input, true) {}
    void OnActivate() override { events.push_back("activate"); }
    void OnDeactivate() override { events.push_back("deactivate"); }
    void OnCreated() override { events.push_back("created"); }
    bool CanClose() override { return mCanClose; }
    bool TakeSwitchRequest() { return std::exchange(mSwitchRequested, false); }

    Lines events;
    bool mCanClose = true;
};

// A created window on the offscreen display, windowed 320 x 200 at (10, 20), with a recording input.
class WindowWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        test::KeepGlDriverLoaded();
        ASSERT_EQ(mWindow.Create(Layout(true, 10, 20, 320, 200), u"Glimmerholt \u00e9"), QV_OK);
        // Creating the window queues events of its own. They are dropped here, and the "created"
        // line below, so that they do not mix with the events of the test.
        test::TakeAllMessages();
        mId = mWindow.GetHandle()->GetId();
        mWindow.events.clear();
    }
    void TearDown() override { test::TakeAllMessages(); }

    // The window's updates take its messages one each, as the run loop does.
    void Pump() {
        // One update takes one message, so this handles up to 32 queued events. The longest
        // sequence in these tests has 12.
        for (int i = 0; i < 32; ++i) {
            mWindow.Update(0.01f);
        }
    }
    SDL_Window* Native() const { return mWindow.GetHandle()->GetNative(); }

    // The order of these members matters: the input is given the listener and the converter, and
    // the window the input. Members are destroyed in reverse order, so each one goes before what
    // it points to.
    test::RecordingInputListener mListener;
    test::ScalingConverter mConverter{1.0f, 0.0f};
    input::InputWin32 mInput{&mListener, &mConverter};
    TestWindow mWindow{&mInput};
    uint32_t mId = 0;
};

TEST_F(WindowWin32Test, CreatesTheWindowOfTheLayout) {
    EXPECT_TRUE(mWindow.IsCreated());
    // The UTF-16 title reaches SDL as UTF-8, where U+00E9 is the two bytes C3 A9.
    EXPECT_STREQ(SDL_GetWindowTitle(Native()), "Glimmerholt \xc3\xa9");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Native(), &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_TRUE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_OPENGL) << "a graphics device can be made for it";
    EXPECT_EQ(mWindow.GetWidth(), 320u);
    EXPECT_TRUE(mWindow.IsWindowed());

    test::RecordingInputListener listener;
    input::InputWin32 input(&listener, &mConverter);
    TestWindow fullScreen(&input);
    ASSERT_EQ(fullScreen.Create(Layout(false, 0, 0, 1024, 768), u"full"), QV_OK);
    EXPECT_EQ(fullScreen.events, (Lines{"created"}));
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit and includes
    // SDL_WINDOW_FULLSCREEN, so the masked value is compared with the whole flag instead of being
    // tested for non-zero.
    EXPECT_EQ(SDL_GetWindowFlags(fullScreen.GetHandle()->GetNative()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WindowWin32Test, MouseMessagesReachTheInputAndALeaveComesOnceAfterAMove) {
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_LEAVE);  // never inside yet: nothing
    test::PushMotion(mId, 5, 6);
    test::PushButton(mId, true, SDL_BUTTON_LEFT, 1, 5, 6);
    test::PushButton(mId, false, SDL_BUTTON_LEFT, 1, 5, 6);
    test::PushButton(mId, true, SDL_BUTTON_LEFT, 2, 5, 6);
    test::PushButton(mId, false, SDL_BUTTON_LEFT, 2, 5, 6);
    test::PushButton(mId, true, SDL_BUTTON_RIGHT, 1, 7, 8);
    test::PushButton(mId, false, SDL_BUTTON_RIGHT, 1, 7, 8);
    test::PushWheel(mId, -1.0f, false, 9, 10);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_LEAVE);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_LEAVE);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_ENTER);  // coming back in says nothing until the next move
    Pump();
    // A press with click count 2 becomes "double", while its release stays a plain "up". The wheel
    // step of -1 arrives as -120. The leave is reported at 7,8, the place of the last button
    // event, because the wheel's 9,10 does not count as a pointer position, and a "move" to that
    // place goes before it. The second leave finds the pointer already outside and adds nothing.
    EXPECT_EQ(mListener.Take(), (Lines{"move 5,6", "down 5,6 b1", "up 5,6 b1", "double 5,6 b1", "up 5,6 b1",
                                       "down 7,8 b3", "up 7,8 b3", "wheel 9,10 -120", "move 7,8", "leave 7,8"}));
}

TEST_F(WindowWin32Test, AltEnterRequestsTheSwitchInPlaceOfAKeyEvent) {
    test::PushKey(mId, true, SDL_SCANCODE_LALT, SDLK_LALT);
    test::PushKey(mId, true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    test::PushKey(mId, false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    test::PushKey(mId, false, SDL_SCANCODE_LALT, SDLK_LALT);
    test::PushKey(mId, true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    test::PushKey(mId, false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    Pump();
    EXPECT_TRUE(mWindow.TakeSwitchRequest());
    // Traced: Alt down gives "key 0", Enter down under Alt gives the request and no line, and the
    // two releases give "keyup 271" and "keyup 0". The last pair, pressed without Alt, is an
    // ordinary key again.
    EXPECT_EQ(mListener.Take(), (Lines{"key 0", "keyup 271", "keyup 0", "key 271", "keyup 271"}))
        << "Alt alone and the plain Enter are keys; Alt+Enter is not";
}

TEST_F(WindowWin32Test, AnAltReleasedElsewhereDoesNotLeaveEnterSwitching) {
    test::PushKey(mId, true, SDL_SCANCODE_LALT, SDLK_LALT);
    // Losing the focus has to forget the held Alt, as its release will not be delivered here.
    // Otherwise the next plain Enter would count as Alt+Enter.
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_FOCUS_LOST);  // Alt+Tab: the Alt key-up goes to another window
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_FOCUS_GAINED);
    test::PushKey(mId, true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    test::PushKey(mId, false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    Pump();
    EXPECT_FALSE(mWindow.TakeSwitchRequest());
    EXPECT_EQ(mListener.Take(), (Lines{"key 0", "key 271", "keyup 271"}));
    // Releases Alt under window id 0, which SDL gives to no window, so this key-up is not
    // addressed to the test window.
    test::PushKey(0, false, SDL_SCANCODE_LALT, SDLK_LALT);
}

TEST_F(WindowWin32Test, ActivationFollowsFocusAndMinimising) {
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_FOCUS_GAINED);  // already active: nothing
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_MINIMIZED);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_FOCUS_LOST);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_RESTORED);      // still without the focus
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_FOCUS_GAINED);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_MINIMIZED);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_RESTORED);
    Pump();
    // A callback comes only when the state changes. Minimising deactivates, and the focus loss
    // after it adds nothing. Restoring without the focus is not enough, so the first "activate"
    // waits for the focus. In the second round the focus was kept, so restoring alone activates.
    EXPECT_EQ(mWindow.events, (Lines{"deactivate", "activate", "deactivate", "activate"}));
    EXPECT_TRUE(mWindow.IsActive());
}

TEST_F(WindowWin32Test, ACloseDestroysTheWindowOnTheNextUpdateAndEndsTheTask) {
    mWindow.mCanClose = false;
    // The refused close is used up by this Pump, so the loop below needs a close event of its own.
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_CLOSE);
    Pump();
    EXPECT_FALSE(mWindow.IsFinishing()) << "a window that cannot close stays";
    mWindow.mCanClose = true;

    // In the tree the application builds: the loop ends once the window is gone.
    class Loop : public app::Thread {
    public:
        Loop() : app::Thread(false, true, true, true) {}
    } loop;
    // The window is the loop's one child, so Run returns only when the close has finished the
    // window's task.
    loop.AddTask(&mWindow);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(loop.Run(), QV_OK);
    EXPECT_TRUE(mWindow.IsDestroyed());
    EXPECT_TRUE(mWindow.IsFinished());
    EXPECT_TRUE(mWindow.GetHandle()->IsDestroyed());
    // The native window can still be queried after the close: it is hidden, and the handle reports
    // itself destroyed.
    EXPECT_FALSE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_SHOWN);
}

TEST_F(WindowWin32Test, SwitchesModeAndKeepsTheWindowedPositionFromMoves) {
    // This move replaces the position (10, 20) that the window was created with.
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_MOVED, 40, 50);
    Pump();
    mWindow.SwitchWindowMode(Layout(false, 0, 0, 1024, 768), false);
    EXPECT_FALSE(mWindow.IsWindowed());
    EXPECT_EQ(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_TRUE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_SHOWN);
    test::PushWindowEvent(mId, SDL_WINDOWEVENT_MOVED, 0, 0);  // full screen: not the windowed position
    Pump();

    mWindow.SetWindowedSize(Layout(true, 0, 0, 300, 240));
    // The layout says (0, 0), but the window comes back at (40, 50): on a return to windowed mode
    // the remembered position wins, and the size is taken from the layout.
    mWindow.SwitchWindowMode(Layout(true, 0, 0, 300, 240), true);
    EXPECT_TRUE(mWindow.IsWindowed());
    EXPECT_EQ(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN, 0u);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(Native(), &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Native(), &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 240);
    EXPECT_EQ(mWindow.GetWidth(), 300u);
    EXPECT_EQ(mWindow.GetHeight(), 240u);
}

TEST_F(WindowWin32Test, ReadsTheMonitorsAndTheOuterSize) {
    // Starts with three entries to show that the call replaces the content of the list and does
    // not append to it.
    std::vector<app::MonitorInfo> monitors(3);
    mWindow.EnumerateMonitors(&monitors);
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[0].monitor.w, 1024);
    EXPECT_EQ(monitors[0].monitor.h, 768);
    EXPECT_EQ(monitors[0].workArea.w, 1024);
    const app::WindowWin32::Size outer = mWindow.AdjustSize({1366, 768});
    EXPECT_EQ(outer.width, 1366u) << "the offscreen display puts no frame around a window";
    EXPECT_EQ(outer.height, 768u);
}

TEST(WindowWin32, WithoutADisplayCreateFailsAndAFinishEndsTheTask) {
    // SDL picks its video driver when the video subsystem starts. If it is already running, the
    // changed environment variable has no effect and Create would succeed.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "another test of this process keeps the display open";
    }
    test::ScopedEnvironment driver("SDL_VIDEODRIVER", "no-such-driver");
    test::RecordingInputListener listener;
    test::ScalingConverter converter(1.0f, 0.0f);
    input::InputWin32 input(&listener, &converter);
    TestWindow window(&input);
    EXPECT_EQ(window.Create(Layout(true, 0, 0, 320, 200), u"none"), QV_FAIL);
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(window.GetHandle(), nullptr);
    // With no native window there is no close to wait for, so the task is finished at once,
    // without an update.
    window.FinishAll();
    EXPECT_TRUE(window.IsFinished());
}

class TestApplication : public app::Application {
public:
    TestApplication() : app::Application(/*autoFinish=*/true, /*finishThreadsWhenIdle=*/false) {}
    // Claims the instance by class name and title, and succeeds even when another one is found.
    // The finish request, not the result, is what stops the second application.
    QVResultEnum Init() override {
        FindAnotherInstance(app::WindowWin32::kClassName, u"Glimmerholt");
        return QV_OK;
    }
};

TEST_F(WindowWin32Test, TheApplicationsUpdateHandsOnOneMessageOfTheThread) {
    TestApplication application;
    test::PushMotion(mId, 1, 1);
    test::PushButton(mId, true, SDL_BUTTON_LEFT, 1, 1, 1);
    // The test window is not a child of this application, so the message reaches it through the
    // application's own update. One update takes one message, which leaves the button press for
    // the next call.
    application.Update(0.01f);
    EXPECT_EQ(mListener.Take(), (Lines{"move 1,1"}));
    application.Update(0.01f);
    EXPECT_EQ(mListener.Take(), (Lines{"down 1,1 b1"}));
    // Releases the button again, so that the press does not stay open at the end of the test.
    test::PushButton(mId, false, SDL_BUTTON_LEFT, 1, 1, 1);
    Pump();
}

TEST(Application, ASecondInstanceFinishesAtOnceAndTheFirstKeepsItsClaim) {
    test::TempDir runtime;
    // Points the runtime directory at a fresh one for this test, so the first application finds no
    // claim of another running program.
    test::ScopedEnvironment environment("XDG_RUNTIME_DIR", runtime.Path().c_str());
    TestApplication first;
    EXPECT_EQ(first.Init(), QV_OK);
    EXPECT_FALSE(first.IsAnotherInstance());
    EXPECT_FALSE(first.IsFinishing());

    // The first application stays alive in this scope, so its claim is still held when the second
    // one looks for it.
    TestApplication second;
    EXPECT_EQ(second.RunApp(), QV_OK);
    EXPECT_TRUE(second.IsAnotherInstance());
    EXPECT_TRUE(second.IsFinishing()) << "RunApp returned without entering the loop";
}

}  // namespace
