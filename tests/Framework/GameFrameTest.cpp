/*
 * Runs the framework's application on an off-screen window and checks what one pass does, and in
 * what order, from three records: the calls made on a recording device, the hooks the game
 * received and the lines of the main log. Start gives the game its arguments, sets up the platform
 * and then the game; after it a test clears the records, so that start-up does not count, and runs
 * passes through UpdateFrame or the window's Update. Input and focus arrive as queued SDL events,
 * taken one per pass. The last tests cover wrong arguments and the mode that only builds packs.
 */
#include "Core/Base/Encoding.h"
#include "Core/File/FileManager.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "Platform/Desktop/Window.h"
#include "Platform/Gpu/RecordingDevice.h"
#include "support/DesignedGame.h"
#include "support/DesktopEvents.h"
#include "support/GlDriver.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Both rectangles start at the origin and the second is 40 lower in height: Monitor(1920, 1080)
// gives 1920x1080 and 1920x1040.
app::MonitorInfo Monitor(int w, int h) {
    return {math::Rect(0, 0, w, h), math::Rect(0, 0, w, h - 40), true};
}

// The framework on a real (off-screen) window, with a device that writes down its calls and monitors of the
// test's choosing.
class RecordedGame : public test::DesignedGame {
public:
    RecordedGame(std::vector<app::MonitorInfo> monitors, bool windowed)
        : test::DesignedGame(u"Frame", u"frame test", windowed), mScreens(std::move(monitors)) {}

    // The activation hooks go into the same list as the updates, so a test can see their order and
    // count frames by the list's growth.
    void OnActivate() override { hooks.push_back("activate"); }
    void OnDeactivate() override { hooks.push_back("deactivate"); }

    // Null until the renderer creates its device, and owned by the renderer, so it must not be
    // used once the game is gone.
    gpu::RecordingDevice* device = nullptr;
    Lines hooks;
    std::vector<uint32_t> sleeps;

protected:
    QVResultEnum InitGame() override {
        hooks.push_back("init");
        return QV_OK;
    }
    QVResultEnum UpdateGame(float) override {
        // The count of calls so far goes into the text: after ClearCalls, a count of 0 proves that
        // the update came before any drawing.
        hooks.push_back("update after " + std::to_string(device->Calls().size()) + " device calls");
        return QV_OK;
    }
    std::unique_ptr<render::Render> CreateRender() override {
        auto render = std::make_unique<render::RenderDX9>(
            [this](app::Window*, const gpu::PresentParameters& parameters,
                   std::string*) -> std::unique_ptr<gpu::Device> {
                auto recording = std::make_unique<gpu::RecordingDevice>(parameters);
                // The pointer is kept before ownership passes to the renderer through the return
                // value.
                device = recording.get();
                return recording;
            });
        // The sleeps are noted instead of carried out, so passes with a lost device take no real
        // time.
        render->SetSleepFunction([this](uint32_t milliseconds) { sleeps.push_back(milliseconds); });
        return render;
    }
    // Fixed monitors make the choice of window, full screen and target independent of the machine
    // running the tests.
    void EnumerateMonitors(std::vector<app::MonitorInfo>* monitors) override { *monitors = mScreens; }

private:
    std::vector<app::MonitorInfo> mScreens;
};

// The framework's own lines of the switch, without the renderer's.
Lines SwitchLines(const Lines& log) {
    Lines kept;
    // Searching backwards from position 0 can match only at the start of a line, so a line that
    // mentions one of these names further on is left out. The order of the lines is kept.
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept), [](const std::string& line) {
        return line.rfind("mRender->", 0) == 0 || line.rfind("mWindow->", 0) == 0 ||
               line.rfind("SwitchWindowMode", 0) == 0;
    });
    return kept;
}

class GameFrameTest : public testing::Test {
protected:
    GameFrameTest() { test::KeepGlDriverLoaded(); }

    // Returns the first failure, so a test can tell a refused start from a good one. Arguments
    // passed in replace the default ones entirely; a test that passes its own gets no data path
    // unless it names one.
    QVResultEnum Start(RecordedGame& game, std::vector<base::WString> extra = {}) {
        std::vector<base::WString> arguments = std::move(extra);
        if (arguments.empty()) {
            arguments = {u"--data_path", base::ToWideString(mRoot.Path().string(), base::ENCODING_UTF8)};
        }
        // The arguments must be in place before the platform is set up and before Init.
        game.SetArguments(std::move(arguments));
        if (QVResultEnum result = game.InitPlatform(); result != QV_OK) {
            return result;
        }
        return game.Init();
    }

    // The device calls of the kinds the frame's order is about.
    static Lines Significant(const Lines& calls) {
        Lines kept;
        for (const std::string& call : calls) {
            for (const char* kind : {"SetRenderTarget", "Clear", "Draw", "Present", "Reset"}) {
                if (call.rfind(kind, 0) == 0) {
                    // Render target calls stay whole because their text tells the target from the
                    // back buffer. Others are cut to the first word: "Reset 1920x1080 full screen"
                    // becomes "Reset". No kind is the start of another, so a call is added at most
                    // once.
                    kept.push_back(call.substr(0, call.find(' ')) == "SetRenderTarget" ? call : call.substr(0, call.find(' ')));
                }
            }
        }
        return kept;
    }

    // The folders come before the variable because its initialiser reads the path of mUser.
    // Pointing XDG_DATA_HOME there keeps user data out of the real home folder.
    test::TempDir mRoot;
    test::TempDir mUser;
    test::ScopedEnvironment mData{"XDG_DATA_HOME", mUser.Path().string()};
};

// Enlarged 5:4: the frames draw into the target, which is then drawn onto the screen, then the bars.
TEST_F(GameFrameTest, FrameRunsTheGameThenDrawsTargetScreenAndBarsThenPresents) {
    RecordedGame game({Monitor(1280, 1024)}, false);
    ASSERT_EQ(Start(game), QV_OK);
    EXPECT_EQ(game.hooks, Lines{"init"});
    ASSERT_NE(game.GetTarget(), nullptr);
    EXPECT_EQ(game.GetTarget()->GetWidth(), 1024);
    // The 1366-wide layout is centred on the 1024-wide target: (1024 - 1366) / 2 = -171, so 171
    // units fall outside on each side.
    EXPECT_EQ(game.GetRootRect().x, -171.f);

    // Start-up has already made device calls; without this, both the update's count and the calls
    // below would include them.
    game.device->ClearCalls();
    ASSERT_EQ(game.UpdateFrame(0.016f), QV_OK);
    EXPECT_EQ(game.hooks.back(), "update after 0 device calls") << "the game updates before anything is drawn";
    const Lines calls = Significant(game.device->Calls());
    // Screen cleared, target made current and cleared, back to the screen, the target's image, two bars.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "Present");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Present"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Clear"), 2);
    // Finds the first switch away from the back buffer, which is where drawing into the target
    // begins.
    const auto toTarget = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("SetRenderTarget", 0) == 0 && call != "SetRenderTarget back buffer";
    });
    ASSERT_NE(toTarget, calls.end()) << testing::PrintToString(game.device->Calls());
    // The search starts at the target, not at the beginning, so a back buffer set at the start of
    // the frame is not taken for the return to the screen.
    const auto toScreen = std::find(toTarget, calls.end(), "SetRenderTarget back buffer");
    ASSERT_NE(toScreen, calls.end()) << testing::PrintToString(calls);
    EXPECT_EQ(std::count(toScreen, calls.end(), "DrawIndexed"), 2)
        << "the target's image, then both bars in one draw: " << testing::PrintToString(calls);
}

// A lost device (full screen, focus elsewhere) runs no input, no game update and no drawing; the renderer waits.
TEST_F(GameFrameTest, LostDeviceSkipsTheWholeFrame) {
    RecordedGame game({Monitor(1024, 768)}, false);
    ASSERT_EQ(Start(game), QV_OK);
    // This state and the later one differ only in the second flag, which stands for the focus.
    game.device->OverrideWindowState(gpu::WindowState{true, false, false});
    game.device->ClearCalls();
    // The list already holds "init" from start-up, so the passes are judged by whether it grows.
    const size_t hooks = game.hooks.size();
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(game.UpdateFrame(0.016f), QV_OK);
    }
    EXPECT_EQ(game.hooks.size(), hooks);
    EXPECT_EQ(std::count(game.device->Calls().begin(), game.device->Calls().end(), "Present"), 0);
    EXPECT_FALSE(game.sleeps.empty()) << "the frames sleep while the device is lost";
    game.device->OverrideWindowState(gpu::WindowState{true, true, false});
    // Recovery need not finish in the first pass; the test asks only that an update has run by the
    // third.
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(game.UpdateFrame(0.016f), QV_OK);
    }
    EXPECT_GT(game.hooks.size(), hooks) << "back in focus, the game runs again";
}

// Full screen and back: the renderer lets go first; the window takes the full-screen style before the device
// is reset for it, and keeps the windowed style until after the reset to the window's size.
TEST_F(GameFrameTest, ModeSwitchCallOrder) {
    test::LogLines& log = test::CaptureMainLog();
    // 1366x768 fits on this monitor, so the game starts in a window and draws straight to it
    // without a target.
    RecordedGame game({Monitor(1920, 1080)}, true);
    ASSERT_EQ(Start(game), QV_OK);
    ASSERT_TRUE(game.GetWindow()->IsWindowed());
    EXPECT_EQ(game.GetTarget(), nullptr);

    log.Clear();
    game.device->ClearCalls();
    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    // The whole lists are compared, so a step that is repeated, missing or out of place fails, not
    // only a wrong order.
    EXPECT_EQ(SwitchLines(log.text), (Lines{"mRender->PrepareSwitchScreenMode()\n", "SwitchWindowMode(false)\n",
                               "mRender->SwitchScreenMode()\n"}));
    EXPECT_FALSE(game.GetWindow()->IsWindowed());
    const Lines toFull = game.device->Calls();
    EXPECT_NE(std::find(toFull.begin(), toFull.end(), "Reset 1920x1080 full screen"), toFull.end())
        << testing::PrintToString(toFull);
    ASSERT_NE(game.GetTarget(), nullptr) << "16:9 is enlarged through the target";
    // The target keeps the height of 768 and takes the monitor's shape: 768 * 16 / 9 = 1365.33,
    // cut to 1365.
    EXPECT_EQ(game.GetTarget()->GetWidth(), 1365);

    log.Clear();
    game.device->ClearCalls();
    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    // On the way back the size is set before the reset and the style after it, so SwitchWindowMode
    // moves to the end.
    EXPECT_EQ(SwitchLines(log.text), (Lines{"mRender->PrepareSwitchScreenMode()\n", "mWindow->SetWindowedSize()\n",
                               "mRender->SwitchScreenMode()\n", "SwitchWindowMode(true)\n"}));
    EXPECT_TRUE(game.GetWindow()->IsWindowed());
    EXPECT_EQ(game.GetTarget(), nullptr);
    const Lines toWindow = game.device->Calls();
    EXPECT_NE(std::find(toWindow.begin(), toWindow.end(), "Reset 1366x768 windowed"), toWindow.end())
        << testing::PrintToString(toWindow);
    EXPECT_EQ(game.UpdateFrame(0.016f), QV_OK) << "the frames draw on after the switch";
}

// A window that does not fit the monitor: full screen stays, nothing is touched.
TEST_F(GameFrameTest, SwitchToAWindowThatDoesNotFitChangesNothing) {
    test::LogLines& log = test::CaptureMainLog();
    // The window is 1366 wide and the monitor only 1280, so the start falls back to full screen.
    RecordedGame game({Monitor(1280, 1024)}, true);
    ASSERT_EQ(Start(game), QV_OK);
    EXPECT_FALSE(game.GetWindow()->IsWindowed()) << "the window asked for does not fit";
    EXPECT_TRUE(game.IsWindowTooLarge());
    // Kept to compare the pointer afterwards: a target that was released and made again could look
    // the same by size alone.
    render::RenderTarget* target = game.GetTarget();
    log.Clear();
    game.device->ClearCalls();
    // A refused switch is not an error. The empty log below shows that not even the renderer's
    // preparation ran.
    ASSERT_EQ(game.SwitchScreenMode(), QV_OK);
    EXPECT_TRUE(log.text.empty());
    EXPECT_TRUE(game.device->Calls().empty());
    EXPECT_EQ(game.GetTarget(), target);
}

// Alt+Enter, delivered through the window's own messages: that pass switches and draws nothing. Enter alone
// is a key for the frames.
TEST_F(GameFrameTest, AltEnterSwitchesInAPassWithoutAFrame) {
    RecordedGame game({Monitor(1920, 1080)}, true);
    ASSERT_EQ(Start(game), QV_OK);
    framework::GameWindow* window = game.GetWindow();
    const uint32_t id = window->GetHandle()->GetId();
    // Empties the queue of what opening the window left there, so that the passes below take the
    // pushed keys and no activation hook is counted as a frame.
    test::TakeAllMessages();
    // Runs one pass of the window and returns how many hooks it added: 1 for a pass with a frame,
    // 0 for one without.
    auto framesInPass = [&] {
        const size_t before = game.hooks.size();
        EXPECT_EQ(window->Update(0.016f), QV_OK);
        return game.hooks.size() - before;
    };
    test::PushKey(id, true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(framesInPass(), 1u);
    test::PushKey(id, false, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(framesInPass(), 1u);
    EXPECT_TRUE(window->IsWindowed()) << "Enter without Alt";

    test::PushKey(id, true, SDL_SCANCODE_LALT, SDLK_LALT);
    // Both keys are queued together but taken in separate passes: the first handles Alt and still
    // runs a frame, the second handles Enter and switches instead.
    test::PushKey(id, true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(framesInPass(), 1u) << "Alt is a key like others";
    EXPECT_EQ(framesInPass(), 0u) << "the switch's pass";
    EXPECT_FALSE(window->IsWindowed());
    EXPECT_EQ(framesInPass(), 1u);
    test::PushKey(id, false, SDL_SCANCODE_LALT, SDLK_LALT);
    EXPECT_EQ(framesInPass(), 1u);

    // Alt went down here and up while another window had the keyboard: a later Enter is only Enter.
    test::PushKey(id, true, SDL_SCANCODE_LALT, SDLK_LALT);
    EXPECT_EQ(framesInPass(), 1u);
    // The release carries another window's id and is then removed from the queue, so this window
    // never receives it. Its last own message about Alt is still the press, which must not turn
    // the next Enter into a switch.
    test::PushKey(id + 100, false, SDL_SCANCODE_LALT, SDLK_LALT);
    test::TakeAllMessages();
    test::PushKey(id, true, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(framesInPass(), 1u);
    // The window was in full screen before this Enter, so a wrong switch would show as windowed.
    EXPECT_FALSE(window->IsWindowed()) << "no switch without Alt held";
}

// The window's focus reaches the game's activation hooks.
TEST_F(GameFrameTest, FocusLossAndReturnReachTheGame) {
    RecordedGame game({Monitor(1920, 1080)}, true);
    ASSERT_EQ(Start(game), QV_OK);
    framework::GameWindow* window = game.GetWindow();
    const uint32_t id = window->GetHandle()->GetId();
    test::TakeAllMessages();
    test::PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
    test::PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
    // One pass for each of the two queued events.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(window->Update(0.016f), QV_OK);
    }
    Lines activation;
    // "deactivate" contains "activate", so one search keeps both hooks and drops "init" and the
    // updates.
    std::copy_if(game.hooks.begin(), game.hooks.end(), std::back_inserter(activation),
                 [](const std::string& hook) { return hook.find("activate") != std::string::npos; });
    EXPECT_EQ(activation, (Lines{"deactivate", "activate"}));
}

TEST_F(GameFrameTest, ArgumentErrorsFailStartUp) {
    const base::WString root = base::ToWideString(mRoot.Path().string(), base::ENCODING_UTF8);
    // Each option is tried without its value and with one argument too many; both must fail rather
    // than be ignored.
    const std::vector<std::vector<base::WString>> wrong = {
        {u"--data_path"},
        {u"--data_path", root, u"extra"},
        {u"--pack"},
        {u"--pack", u"all", u"extra"},
    };
    for (const std::vector<base::WString>& arguments : wrong) {
        SCOPED_TRACE(base::ToNarrowString(arguments.back(), base::ENCODING_UTF8) + " of " +
                     std::to_string(arguments.size()));
        RecordedGame game({Monitor(1024, 768)}, false);
        EXPECT_EQ(Start(game, arguments), QV_FAIL);
        // The failure has to come before InitGame, so the game never sees a half-finished start.
        EXPECT_TRUE(std::find(game.hooks.begin(), game.hooks.end(), "init") == game.hooks.end());
    }
}

// "--pack": the packs are built, the game is never set up, and the loop is not entered; keys, focus loss and
// frames on the pack window reach only the base's hooks.
TEST_F(GameFrameTest, PackModeBuildsThePacksWithoutTheGame) {
    mRoot.Write("td/a.txt", "alpha");
    mRoot.Write("td/sub/b.txt", "beta");
    RecordedGame game({Monitor(1024, 768)}, false);
    // This mode's data root is the executable's folder; the mount names the test's folder in full.
    const std::filesystem::path before = std::filesystem::current_path();
    const base::WString root = base::ToWideString(mRoot.Path().string(), base::ENCODING_UTF8);
    file::FileManager::GetInstance()->GetMounts().clear();
    // The mount is written as full paths because relative ones would be looked up from the new
    // current folder.
    file::FileManager::GetInstance()->GetMounts()[root + u"/td/"] = root + u"/data.dat";
    const QVResultEnum result = Start(game, {u"--pack", u"all"});
    // The folder and the shared mounts are restored before the first ASSERT, which would leave the
    // test on failure and let both leak into later ones.
    std::filesystem::current_path(before);
    file::FileManager::GetInstance()->GetMounts().clear();
    ASSERT_EQ(result, QV_OK);
    EXPECT_TRUE(game.IsPackMode());
    EXPECT_TRUE(game.hooks.empty()) << "the game is not set up";
    EXPECT_TRUE(game.IsFinishing()) << "the loop is not entered";
    EXPECT_TRUE(std::filesystem::exists(mRoot.Path() / "data.dat"));

    // These calls come after the check for empty hooks because OnDeactivate adds to that list
    // itself. They show that the handlers can be called although the game was never set up.
    EXPECT_EQ(game.OnKeyDown('a'), QV_OK);
    game.OnDeactivate();
    EXPECT_EQ(game.UpdateFrame(0.016f), QV_OK);
}

}  // namespace
