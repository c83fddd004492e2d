// The walk a player makes through the game in a real window under Xvfb on sample/, on an empty user folder:
// the logos skipped with clicks, play on the main menu, a name typed and confirmed, episode 1 and level 1
// chosen, a pause and a resume, the level won, the result counted up, the level select with the won level's
// stars and the next level open; then the game started again, the greeting with the name and the progress
// kept, and a second profile created, renamed and deleted. Positions come from the sample's layouts or from
// what the game publishes; pictures are compared by region only.
#include "Core/Base/Encoding.h"
#include "LevelPlayer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/XvfbSession.h"
#include "td/GameWindow.h"
#include "td/hud/HUD.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "ui/HUDLevelResultWindow.h"
#include "ui/HUDLevelSelect.h"
#include "ui/HUDMainMenu.h"
#include "ui/LevelPlate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using test::Lines;
using test::Rect;

// What the screens show this frame, beside the level.
struct Screen {
    struct Plate {
        Rect rect;
        bool open = false;
        bool completed = false;
        bool active = false;
        int stars = 0;
    };

    int state = -2;
    std::string enteredName;
    std::string currentName;
    std::vector<std::string> names;
    bool secondLevelOpen = false;
    std::vector<Plate> plates;
    int resultStars = -1;  // -1 while no result screen is on top
    bool banner = false;   // the level-name banner shows
    std::string greeting;  // the main menu's, while it is on top
};

class WalkedGame : public test::PlayedGame {
public:
    WalkedGame() : PlayedGame(false) {}

    Screen screen() const {
        std::lock_guard lock(mMutex);
        return mScreen;
    }

protected:
    void levelFrame(TDMap& map) override {
        PlayedGame::levelFrame(map);
        Screen now;
        now.state = map.mScreenState;
        now.enteredName = base::ToNarrowString(map.mEnteredName);
        now.currentName = base::ToNarrowString(map.mProfile->getCurrentName());
        for (const base::WString& name : map.mProfile->getNames()) {
            now.names.push_back(base::ToNarrowString(name));
        }
        now.secondLevelOpen = map.mProfile->isLevelOpen(0, 1, 0);
        now.banner = GameWindow::current() != nullptr && GameWindow::current()->getBanner() != nullptr;
        HUDWindow* top = map.mHud->topWindow();
        if (const auto* select = dynamic_cast<const HUDLevelSelect*>(top)) {
            for (const auto& plate : select->plates()) {
                now.plates.push_back({{plate->x, plate->y, plate->w, plate->h},
                                      plate->open,
                                      plate->completed,
                                      plate->isActive(),
                                      plate->stars});
            }
        }
        if (const auto* menu = dynamic_cast<const HUDMainMenu*>(top)) {
            for (const auto& [name, text] : menu->texts) {
                if (name == u"greet") {
                    now.greeting = base::ToNarrowString(text);
                }
            }
        }
        if (const auto* result = dynamic_cast<const HUDLevelResultWindow*>(top)) {
            now.resultStars = result->result().stars;
        }
        std::lock_guard lock(mMutex);
        mScreen = std::move(now);
    }

private:
    mutable std::mutex mMutex;
    Screen mScreen;
};

// The layouts' rectangles the walk clicks and looks at.
struct Layouts {
    std::map<std::string, Rect> menu = test::Layout("td/main_menu");
    std::map<std::string, Rect> input = test::Layout("td/data/mm");
    std::map<std::string, Rect> profiles = test::Layout("td/data/profiles");
    std::map<std::string, Rect> episodes = test::Layout("td/episode_select");
    std::map<std::string, Rect> pause = test::Layout("td/data/ingame");
    std::map<std::string, Rect> result = test::Layout("td/ui_levelresult");
    std::map<std::string, Rect> hud = test::HudLayout();
};

class Walker {
public:
    Walker(WalkedGame& game, Lines& failures) : mGame(game), mFailures(failures) {}

    // The first start: from the logos through a won level 1 back to the level select.
    void firstStart() {
        if (!open() || !toMainMenu("walk_main_menu_first") || !enterTheName() || !chooseLevel1() ||
            !watchTheBanner() || !pauseAndResume()) {
            return;
        }
        test::PlayLevelToItsWin(mGame, mFailures);
        if (mFailures.empty()) {
            watchTheResult();
        }
    }

    // The second start on the same user folder: the greeting and the progress kept, then the profiles.
    void secondStart() {
        if (!open() || !toMainMenu("walk_main_menu_again")) {
            return;
        }
        const Screen screen = mGame.screen();
        if (screen.currentName != "Ada" || !screen.secondLevelOpen) {
            return fail("the name (" + screen.currentName + ") or the progress was not kept");
        }
        if (screen.greeting.find("Ada") == std::string::npos) {
            fail("the greeting \"" + screen.greeting + "\" does not name the player");
        }
        // Drawn where the layout puts it, over the plate the logos did not show.
        if (test::ChangedPixels(mLogo, mMainMenu, mLayouts.menu.at("text/greet")) < 200) {
            fail("the greeting is not drawn");
        }
        walkTheProfiles();
    }

private:
    void fail(const std::string& what) { mFailures.push_back(what); }

    void click(const Rect& r) { test::Click(mGame, r.centerX(), r.centerY()); }

    test::Screenshot capture(const std::string& name) {
        test::WaitFrames(mGame, 3);
        test::Screenshot shot = mScreen.Capture(mWindow);
        shot.Keep(name);
        return shot;
    }

    bool waitForState(int state, const std::string& what, int timeoutMs = 5000) {
        if (!test::WaitFor([&] { return mGame.screen().state == state; }, timeoutMs)) {
            fail(what + " (state " + std::to_string(mGame.screen().state) + ")");
            return false;
        }
        // The screen has faded in.
        test::Pause(600);
        return true;
    }

    bool open() {
        mWindow = test::OpenLevelWindow(mScreen, mGame, mFailures);
        return mWindow != 0;
    }

    // The logos are skipped with clicks; the main menu opens.
    bool toMainMenu(const std::string& shotName) {
        if (!waitForState(TDMap::kSplashScreens, "the game does not open with its logos", 10000)) {
            return false;
        }
        mLogo = capture(shotName + "_logo");
        for (int clicks = 0; clicks < 6 && mGame.screen().state == TDMap::kSplashScreens; ++clicks) {
            test::Click(mGame, 512, 384);
            test::Pause(200);
        }
        if (!waitForState(TDMap::kMainMenu, "clicks did not skip the logos to the main menu")) {
            return false;
        }
        test::Xdo("mousemove 100 700");
        mMainMenu = capture(shotName);
        return true;
    }

    // Typed into the name entry over the default name, and confirmed; true when the typed name shows.
    bool typeName(const std::string& name) {
        const test::Screenshot before = capture("walk_name_" + name + "_before");
        // The default name is taken away key by key: a loaded machine may draw the box before it takes keys.
        for (int keys = 0; keys < 40 && !mGame.screen().enteredName.empty(); ++keys) {
            test::Xdo("key BackSpace");
            test::WaitFrames(mGame, 2);
        }
        test::Xdo("type --delay 60 " + name);
        if (!test::WaitFor([&] { return mGame.screen().enteredName == name; })) {
            fail("typing gave the name \"" + mGame.screen().enteredName + "\", not " + name);
            return false;
        }
        const test::Screenshot typed = capture("walk_name_" + name);
        if (test::ChangedPixels(before, typed, mLayouts.input.at("input")) < 20) {
            fail("the typed name " + name + " does not show in the entry");
        }
        click(mLayouts.input.at("button/b1_ok/pos"));
        return true;
    }

    bool enterTheName() {
        click(mLayouts.menu.at("button/b2_play/pos"));
        if (!waitForState(TDMap::kNameInputNew, "play on a first start does not ask for a name") ||
            !typeName("Ada")) {
            return false;
        }
        if (!waitForState(TDMap::kEpisodeSelect, "the confirmed name does not lead to the episodes")) {
            return false;
        }
        if (mGame.screen().currentName != "Ada") {
            fail("the profile is named " + mGame.screen().currentName);
            return false;
        }
        return true;
    }

    bool chooseLevel1() {
        capture("walk_episode_select");
        click(mLayouts.episodes.at("button/play"));
        if (!waitForState(TDMap::kLevelSelect, "episode 1 does not open its levels")) {
            return false;
        }
        mFirstLevelSelect = capture("walk_level_select_first");
        const Screen screen = mGame.screen();
        if (screen.plates.size() < 2 || !screen.plates[0].open || !screen.plates[0].active || screen.plates[1].open) {
            fail("a new player's level select does not have level 1 alone open and active");
            return false;
        }
        mFirstPlate = screen.plates[0].rect;
        click(mFirstPlate);
        return waitForState(TDMap::kPlaying, "the plate of level 1 does not start it", 10000);
    }

    // The level's name shows over the middle of the level and goes by itself.
    bool watchTheBanner() {
        if (!mGame.screen().banner) {
            fail("level 1 starts without its name banner");
            return false;
        }
        const test::Screenshot shown = capture("walk_level_banner");
        if (!test::WaitFor([&] { return !mGame.screen().banner; }, 6000)) {
            fail("the name banner does not go");
            return false;
        }
        const test::Screenshot gone = capture("walk_level_banner_gone");
        if (test::ChangedPixels(shown, gone, {312, 320, 400, 130}) < 1500) {
            fail("the name banner is not drawn over the level");
        }
        return true;
    }

    bool pauseAndResume() {
        const test::Screenshot playing = capture("walk_level_running");
        click(mLayouts.hud.at("button/options_btn"));
        if (!waitForState(TDMap::kPaused, "the options button does not pause into the pause menu")) {
            return false;
        }
        const test::Screenshot paused = capture("walk_pause_menu");
        if (test::ChangedPixels(playing, paused, mLayouts.pause.at("button/p1_resume/pos")) < 1000) {
            fail("the pause menu does not show its resume button");
        }
        click(mLayouts.pause.at("button/p1_resume/pos"));
        return waitForState(TDMap::kPlaying, "resume does not return to the level");
    }

    void watchTheResult() {
        if (!test::WaitFor([&] { return mGame.screen().resultStars >= 0; })) {
            return fail("the won level shows no result screen");
        }
        const test::Screenshot opened = capture("walk_result_opened");
        test::Pause(static_cast<int>(1000 * (HUDLevelResultWindow::kZoomTime + 4 * HUDLevelResultWindow::kRowTime)) +
                    500);
        const test::Screenshot counted = capture("walk_result_counted");
        // The combo bonus of this play is 0: the rows that count are the kills, the life bonus and the total.
        for (const char* row : {"text/killScore", "text/lifeBonus", "text/totalScore"}) {
            if (test::ChangedPixels(opened, counted, mLayouts.result.at(row)) < 20) {
                fail(std::string("the result row ") + row + " did not count up");
            }
        }
        const int stars = mGame.screen().resultStars;
        if (stars < 1) {
            fail("the won level earned no star");
        }
        click(mLayouts.result.at("button/menu"));
        if (!waitForState(TDMap::kLevelSelect, "the result's menu button does not lead to the level select")) {
            return;
        }
        const test::Screenshot after = capture("walk_level_select_won");
        const Screen screen = mGame.screen();
        if (screen.plates.size() < 2 || !screen.plates[0].completed || screen.plates[0].stars != stars ||
            !screen.plates[1].open || !screen.plates[1].active) {
            return fail("the level select does not show level 1 won with its stars and level 2 open next");
        }
        const Rect& plate = screen.plates[0].rect;
        if (test::ChangedPixels(mFirstLevelSelect, after, {plate.x, plate.y, plate.width, plate.height + 40}) < 200) {
            fail("the won level's plate looks as it did before");
        }
    }

    // The profiles' button asks for a name, which typed and confirmed leaves those profiles, the second slot
    // changed from its last picture; the picture after, or nothing (and a failure).
    std::optional<test::Screenshot> nameOnProfiles(const std::string& button, int inputState, const std::string& name,
                                                   const std::vector<std::string>& names,
                                                   const test::Screenshot& before, const Rect& slot) {
        click(mLayouts.profiles.at("button/b2_" + button + "/pos"));
        if (!waitForState(inputState, button + " does not ask for a name") || !typeName(name) ||
            !waitForState(TDMap::kProfiles, "the name of " + button + " does not return to the profiles")) {
            return std::nullopt;
        }
        test::Screenshot after = capture("walk_profiles_" + button);
        if (mGame.screen().names != names) {
            fail(button + " did not leave the profile " + name);
            return std::nullopt;
        }
        if (test::ChangedPixels(before, after, slot) < 20) {
            fail("the second slot does not show the name of " + button);
        }
        return after;
    }

    void walkTheProfiles() {
        const std::map<std::string, Rect>& layout = mLayouts.profiles;
        click(mLayouts.menu.at("button/b1_profile/pos"));
        if (!waitForState(TDMap::kProfiles, "the profile button does not open the profiles")) {
            return;
        }
        const test::Screenshot one = capture("walk_profiles_one");
        const Rect& second = layout.at("text/profile2");
        std::optional<test::Screenshot> two =
            nameOnProfiles("create", TDMap::kNameInputNew, "Bo", {"Ada", "Bo"}, one, second);
        if (!two) {
            return;
        }
        // The second slot selected, renamed.
        click(second);
        if (mGame.screen().currentName != "Bo") {
            return fail("a click on the second slot did not select it");
        }
        if (!nameOnProfiles("rename", TDMap::kNameInputRename, "Cy", {"Ada", "Cy"}, *two, second)) {
            return;
        }
        // Deleted after the confirmation; the slot is as empty as before.
        click(layout.at("button/b2_delete/pos"));
        test::Pause(600);
        capture("walk_profiles_confirm_delete");
        click(mLayouts.input.at("button/b1_ok/pos"));
        if (!test::WaitFor([&] { return mGame.screen().names == std::vector<std::string>{"Ada"}; })) {
            return fail("the confirmed deletion did not remove the profile Cy");
        }
        test::Pause(600);
        const test::Screenshot deleted = capture("walk_profiles_deleted");
        if (test::ChangedPixels(one, deleted, second) > 20) {
            fail("the second slot still shows a profile");
        }
    }

    WalkedGame& mGame;
    Lines& mFailures;
    Layouts mLayouts;
    test::XScreen mScreen;
    unsigned long mWindow = 0;
    test::Screenshot mLogo;
    test::Screenshot mMainMenu;
    test::Screenshot mFirstLevelSelect;
    Rect mFirstPlate;
};

// The user folder both starts share, which the test under Xvfb names.
constexpr const char* kSharedUser = "QV_WALK_USER";

void Walk(void (Walker::*start)()) {
    const char* folder = std::getenv(kSharedUser);
    ASSERT_NE(folder, nullptr);
    test::WindowUser user(folder);
    WalkedGame game;
    test::RunWithPlayer(game, [&](Lines& failures) { (Walker(game, failures).*start)(); });
    user.ExpectNothingMissingInLog();
}

TEST(GameRealWindowWalk, FirstStartFromTheLogosThroughLevel1AndBack) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by GameRealWindowWalk.UnderXvfb";
    }
    Walk(&Walker::firstStart);
}

TEST(GameRealWindowWalk, SecondStartKeepsTheProgressAndWalksTheProfiles) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by GameRealWindowWalk.UnderXvfb";
    }
    Walk(&Walker::secondStart);
}

TEST(GameRealWindowWalk, UnderXvfb) {
    if (!test::HasXvfb()) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    test::TempDir user;
    test::ScopedEnvironment shared(kSharedUser, user.Path().string());
    const test::XvfbRun first = test::RunSelfUnderXvfb("GameRealWindowWalk.FirstStartFromTheLogosThroughLevel1AndBack",
                                                      "1024x768", test::kPlayTimeoutMs / 1000 + 90);
    ASSERT_TRUE(first.passed) << first.output;
    const test::XvfbRun second = test::RunSelfUnderXvfb(
        "GameRealWindowWalk.SecondStartKeepsTheProgressAndWalksTheProfiles", "1024x768", 90);
    EXPECT_TRUE(second.passed) << second.output;
}

}  // namespace
