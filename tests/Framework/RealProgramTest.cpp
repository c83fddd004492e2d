#include "Core/Base/Encoding.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManagerWin32.h"
#include "Core/Gui/BaseBoard.h"
#include "Core/Render/Graphics.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "support/DesignedGame.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Fills the whole widest design space, so that whatever the screen shows of it is not black.
class PaintedBoard : public widget::BaseBoard {
public:
    QVResultEnum OnPreDraw(render::Graphics* graphics, layer::Layer*) override {
        graphics->SetColor({0.2f, 0.6f, 0.3f, 1.f});
        graphics->FillRect({-171.f, 0.f, 1366.f, 768.f});
        return QV_OK;
    }
};

// The framework as a game would run it, on a real X window, writing down the pointer's design coordinates.
class PaintedGame : public test::DesignedGame {
public:
    PaintedGame()
        : test::DesignedGame(u"RealProgram", u"painted game", false) {}

    std::atomic<int> frames{0};

    QVResultEnum OnMouseDown(const math::Point2& point, int button) override {
        {
            std::lock_guard lock(mMutex);
            mClicks.push_back(std::to_string(std::lround(point.x)) + "," + std::to_string(std::lround(point.y)));
        }
        return framework::GameApplication::OnMouseDown(point, button);
    }
    Lines Clicks() {
        std::lock_guard lock(mMutex);
        return mClicks;
    }

protected:
    QVResultEnum InitGame() override { return SetRootFrame(new PaintedBoard); }
    QVResultEnum UpdateGame(float) override {
        ++frames;
        return QV_OK;
    }

private:
    std::mutex mMutex;
    Lines mClicks;
};

// What a user does, from a thread of its own while the main thread runs the game's loop: look and click in
// full screen, switch to the window, look and click again, close. Every failed expectation is written down for
// the main thread. (Without a window manager only a window made full screen fills the screen, so the game
// starts in full screen here.)
void LookAndClick(PaintedGame& game, test::XScreen& screen, unsigned long window, Lines& failures) {
    auto fail = [&](const std::string& what) { failures.push_back(what); };
    auto waitFrames = [&](int count) {
        const int until = game.frames + count;
        for (int waited = 0; game.frames < until && waited < 5000; waited += 10) {
            Pause(10);
        }
        return game.frames >= until;
    };
    auto clickAt = [&](int x, int y) {
        const size_t before = game.Clicks().size();
        test::Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        for (int waited = 0; game.Clicks().size() == before && waited < 3000; waited += 10) {
            Pause(10);
        }
        const Lines clicks = game.Clicks();
        return clicks.size() > before ? clicks.back() : std::string("none");
    };

    // Full screen on 2560 x 1080: side bars of 320 pixels around the widest design.
    if (!screen.WaitForSize(window, 2560, 1080, 5000)) {
        return fail("not full screen");
    }
    screen.Focus(window);  // a full-screen window without the keyboard counts as lost
    if (!waitFrames(5)) {
        return fail("no frames in full screen");
    }
    test::Screenshot shot = screen.Capture(window);
    shot.Keep("full_screen_side_bars");
    if (!shot.AllBlack(0, 0, 320, 1080) || !shot.AllBlack(2240, 0, 320, 1080)) {
        fail("the side bars are not black");
    }
    if (!shot.NoneBlack(320, 0, 1920, 1080)) {
        fail("the picture between the bars is not painted all over");
    }
    test::XScreen::Geometry geometry = screen.GetGeometry(window);
    if (const std::string click = clickAt(geometry.x + 320 + 960, geometry.y + 540); click != "512,384") {
        fail("full-screen click at " + click);
    }
    if (const std::string click = clickAt(geometry.x + 320, geometry.y + 1079); click != "-171,767") {
        fail("full-screen click at the picture's corner at " + click);
    }

    // Alt+Enter: the widest design in a window at scale 1, no bars.
    test::Xdo("key alt+Return");
    if (!screen.WaitForSize(window, 1366, 768, 5000)) {
        return fail("no window");
    }
    if (!waitFrames(5)) {
        return fail("no frames in the window");
    }
    shot = screen.Capture(window);
    shot.Keep("windowed");
    if (shot.width != 1366 || !shot.NoneBlack(0, 0, shot.width, shot.height)) {
        fail("the window is not painted all over");
    }
    geometry = screen.GetGeometry(window);
    if (const std::string click = clickAt(geometry.x + 100, geometry.y + 50); click != "-71,50") {
        fail("windowed click at " + click);
    }
}

void PlayAlong(PaintedGame& game, Lines& failures) {
    test::XScreen screen;
    const unsigned long window = screen.FindWindow("painted game", 5000);
    if (window == 0) {
        failures.push_back("no window");
        return;
    }
    LookAndClick(game, screen, window, failures);
    screen.RequestClose(window);
}

TEST(RealProgram, PaintsSwitchesAndAnswersInDesignCoordinates) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by RealProgram.UnderXvfb";
    }
    test::TempDir user;
    test::TempDir root;
    test::ScopedEnvironment data("XDG_DATA_HOME", user.Path().string());
    PaintedGame game;
    game.SetArguments({u"--data_path", base::ToWideString(root.Path().string(), base::ENCODING_UTF8)});
    ASSERT_EQ(game.InitPlatform(), QV_OK);
    Lines failures;
    std::thread user_(PlayAlong, std::ref(game), std::ref(failures));
    const QVResultEnum result = game.RunApp();
    user_.join();
    EXPECT_EQ(result, QV_OK);
    EXPECT_EQ(game.GetExitCode(), 0);
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
    EXPECT_TRUE(game.GetWindow()->IsDestroyed());
}

// The game itself: its first start is full screen; it opens with its first logo fading in on black, follows
// Alt+Enter to its window and ends with 0 when the window is closed.
TEST(RealProgram, GameOpensSwitchesAndEndsWhenClosed) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by RealProgram.UnderXvfb";
    }
    test::TempDir user;
    const std::string command = "XDG_DATA_HOME='" + user.Path().string() + "' '" QV_PROGRAM "' --data_path '" QV_SAMPLE
                                "' >'" + (user.Path() / "out.txt").string() + "' 2>&1";
    std::thread program([&] {
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::TempDir::ReadFile(user.Path() / "out.txt");
    });
    {
        test::XScreen screen;
        const unsigned long window = screen.FindWindow("Glimmerholt", 10000);
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(screen.WaitForSize(window, 1600, 900, 5000)) << "full screen";
        screen.Focus(window);
        // The first logo lies in the middle of the 1024 x 768 design, scaled to the screen's height: 200 pixels
        // of black on either side.
        test::Screenshot shot = screen.Capture(window);
        for (int waited = 0; waited < 5000 && shot.AllBlack(700, 330, 200, 190); waited += 100) {
            Pause(100);
            shot = screen.Capture(window);
        }
        shot.Keep("game_first_logo");
        EXPECT_FALSE(shot.AllBlack(700, 330, 200, 190)) << "the logo fades in";
        EXPECT_TRUE(shot.AllBlack(0, 0, 150, 150)) << "on black";
        test::Xdo("key alt+Return");
        EXPECT_TRUE(screen.WaitForSize(window, 1366, 768, 5000)) << "windowed";
        screen.RequestClose(window);
    }
    program.join();
}

// "--pack" run from a copy of the program beside a copy of the sample: the pack holds the loose tree, and
// read through the mount it gives every file byte for byte.
TEST(RealProgram, PackModeBuildsThePackTheGameReads) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by RealProgram.UnderXvfb";
    }
    namespace fs = std::filesystem;
    test::TempDir user;
    test::TempDir copy;
    fs::copy(QV_SAMPLE, copy.Path(), fs::copy_options::recursive);
    fs::copy_file(QV_PROGRAM, copy.Path() / "glimmerholt");
    const std::string command = "XDG_DATA_HOME='" + user.Path().string() + "' '" +
                                (copy.Path() / "glimmerholt").string() + "' --pack all >'" +
                                (user.Path() / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::TempDir::ReadFile(user.Path() / "out.txt");
    ASSERT_TRUE(fs::exists(copy.Path() / "data.dat"));

    fs::remove_all(copy.Path() / "td");  // only the pack is left to read
    test::ScopedCurrentDirectory current(copy.Path());
    file::FileManagerWin32 files;
    files.GetMounts()[u"td/"] = u"data.dat";
    std::vector<base::WString> packed;
    files.ListFiles(u"td/", true, packed, false);  // names from the data root
    size_t loose = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(QV_SAMPLE) / "td")) {
        loose += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(packed.size(), loose);
    for (const base::WString& name : packed) {
        const std::string narrow = base::ToNarrowString(name, base::ENCODING_UTF8);
        const auto info = files.Open(name);
        ASSERT_TRUE(info) << narrow;
        EXPECT_TRUE(info->mInPack);
        const auto stream = info->Open();
        ASSERT_TRUE(stream) << narrow;
        std::string bytes(stream->GetSize(), '\0');
        EXPECT_EQ(stream->Read(bytes.data(), static_cast<base::u32>(bytes.size())), bytes.size());
        EXPECT_EQ(bytes, test::TempDir::ReadFile(fs::path(QV_SAMPLE) / narrow)) << narrow;
    }
}

TEST(RealProgram, UnderXvfb) {
    if (!test::HasXvfb()) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    const test::XvfbRun painted = test::RunSelfUnderXvfb("RealProgram.PaintsSwitchesAndAnswersInDesignCoordinates",
                                                         "2560x1080");
    EXPECT_TRUE(painted.passed) << painted.output;
    const test::XvfbRun game = test::RunSelfUnderXvfb("RealProgram.GameOpensSwitchesAndEndsWhenClosed", "1600x900");
    EXPECT_TRUE(game.passed) << game.output;
    const test::XvfbRun pack = test::RunSelfUnderXvfb("RealProgram.PackModeBuildsThePackTheGameReads", "1024x768");
    EXPECT_TRUE(pack.passed) << pack.output;
}

}  // namespace
