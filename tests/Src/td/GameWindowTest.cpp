#include "td/GameWindow.h"

#include "MapWorld.h"
#include "RecordingWindow.h"
#include "td/hud/HUD.h"
#include "td/hud/HUDWindow.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDPlayerStats.h"
#include "td/TDMap.h"
#include "ui/HUDLevelName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::MapWorld;

using test::RecordingWindow;

// The board over a played level of a one-road map.
class GameWindowTest : public testing::Test {
protected:
    GameWindowTest() : world(MapWorld::Data{}), board(&world.profiles()) {
        board.Init();
        map().startLevel(0, 0, 1);
    }

    TDMap& map() { return *board.getMap(); }

    // A mouse event at (12.9, 7.2) as the frame manager hands it to the board.
    void sendMouse(const std::string& event, int button) {
        const math::Point3 point{12.9f, 7.2f, 0.0f};
        if (event == "press") {
            board.OnWidgetMouseDown(point, button);
        } else if (event == "release") {
            board.OnWidgetMouseUp(point, button);
        } else if (event == "move") {
            board.OnWidgetMouseMove(point);
        } else {
            board.OnWidgetMouseDrag(point);
        }
    }

    // What the overlays hear, kept until the board has deleted them.
    std::vector<std::string> calls;
    std::vector<std::string> banner;
    std::vector<std::string> second;
    MapWorld world;
    GameWindow board;
};

TEST_F(GameWindowTest, AnOpenDialogTakesTheMouseAndOnlyALeftPressCounts) {
    board.showDialog(std::make_unique<RecordingWindow>(calls));
    const struct {
        const char* event;
        int button;
        std::vector<std::string> expected;
    } cases[] = {
        {"press", 3, {}},
        {"press", 1, {"down 12,7", "move 12,7"}},
        {"release", 3, {"up 12,7"}},
        {"release", 1, {"up 12,7"}},
        {"move", 0, {"move 12,7"}},
        {"drag", 0, {"move 12,7"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        sendMouse(c.event, c.button);
        EXPECT_EQ(calls, c.expected) << c.event << " " << c.button;
    }
    EXPECT_EQ(board.getCursorX(), 12);
    EXPECT_EQ(board.getCursorY(), 7);
}

// Without a dialog the level hears the mouse: a press through its press handler (which hovers first), a
// release of any button as a click, which ends by telling the HUD of the release and clearing its hover.
TEST_F(GameWindowTest, WithoutADialogTheLevelTakesTheMouse) {
    map().mHud->pushWindow(std::make_unique<RecordingWindow>(calls));
    map().mHud->update(0.0f);
    map().mScreenState = TDMap::kMainMenu;
    const std::vector<std::string> click = {"click 12,7", "click done", "up 12,7", "move -1,-1"};
    const struct {
        const char* event;
        int button;
        std::vector<std::string> expected;
    } cases[] = {
        {"press", 3, {}}, {"press", 1, {"move 12,7", "down 12,7"}}, {"release", 3, click},
        {"release", 1, click}, {"move", 0, {"move 12,7"}}, {"drag", 0, {"move 12,7"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        sendMouse(c.event, c.button);
        EXPECT_EQ(calls, c.expected) << c.event << " " << c.button;
    }
}

TEST_F(GameWindowTest, ADeadOverlayIsDeletedByTheNextUpdateAndANewOneReplacesTheOld) {
    board.showDialog(std::make_unique<RecordingWindow>(calls));
    board.showBanner(std::make_unique<RecordingWindow>(banner));
    board.OnUpdate(MapWorld::kStep);
    EXPECT_EQ(calls, std::vector<std::string>{"update"});

    board.getDialog()->alive = false;
    board.OnUpdate(MapWorld::kStep);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "deleted"}));
    EXPECT_EQ(board.getDialog(), nullptr);
    board.OnWidgetMouseDown({1.0f, 1.0f, 0.0f}, 1);  // reaches nobody once the dialog is gone

    board.showBanner(std::make_unique<RecordingWindow>(second));
    EXPECT_EQ(banner.back(), "deleted") << "a banner opened over a live one replaces it";
    board.OnUpdate(MapWorld::kStep);
    EXPECT_EQ(second, std::vector<std::string>{"update"});
}

TEST_F(GameWindowTest, TheFrameRateMeanChangesExactlyEveryHundredFrames) {
    // The statistics are process-wide: a full round first, so the rounds below start at a known frame.
    int sinceChange = 0;
    for (float before = GameWindow::framesPerSecond(); sinceChange < 100; ++sinceChange) {
        board.OnUpdate(1.0f / 50.0f);
        if (GameWindow::framesPerSecond() != before) {
            break;
        }
    }
    std::vector<int> changes;
    float mean = GameWindow::framesPerSecond();
    for (int frame = 1; frame <= 250; ++frame) {
        board.OnUpdate(1.0f / 25.0f);
        if (GameWindow::framesPerSecond() != mean) {
            mean = GameWindow::framesPerSecond();
            changes.push_back(frame);
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{100}));
    EXPECT_FLOAT_EQ(mean, 25.0f);
    board.OnUpdate(1.0f / 10.0f);
    for (int frame = 0; frame < 48; ++frame) {
        board.OnUpdate(1.0f / 25.0f);
    }
    EXPECT_FLOAT_EQ(GameWindow::framesPerSecond(), 25.0f) << "not before the hundredth frame";
    board.OnUpdate(1.0f / 10.0f);
    EXPECT_FLOAT_EQ(GameWindow::framesPerSecond(), (98 * 25.0f + 2 * 10.0f) / 100.0f);
}

TEST_F(GameWindowTest, CheatKeysActOnlyWithTheFlagWhileALevelIsPlayed) {
    const struct {
        bool cheats;
        int state;
        int coins;
    } cases[] = {{false, TDMap::kPlaying, 0}, {true, TDMap::kPaused, 0}, {true, TDMap::kMainMenu, 0},
                 {true, TDMap::kPlaying, 1000}};
    for (const auto& c : cases) {
        map().mCheats = c.cheats;
        map().mScreenState = c.state;
        const int coins = map().mPurse->coins;
        board.OnKeyDown('m');
        EXPECT_EQ(map().mPurse->coins - coins, c.coins) << c.cheats << " " << c.state;
    }
}

TEST_F(GameWindowTest, CheatKeysChangeTheLevel) {
    map().mCheats = true;
    const int gems = map().mProfile->getGems();
    board.OnKeyDown('c');
    EXPECT_EQ(map().mProfile->getGems(), gems + 100) << "the profile keeps the new total";
    board.OnKeyDown('h');
    EXPECT_EQ(map().mHealth, 100.0f);
    EXPECT_EQ(map().mMaxHealth, 100.0f);
    board.OnKeyDown('1');
    board.OnKeyDown('3');
    EXPECT_TRUE(map().mDebugOverlay);
    EXPECT_TRUE(map().mDebugUnits);
    board.OnKeyDown('1');
    EXPECT_FALSE(map().mDebugOverlay);
    board.OnKeyDown('r');
    EXPECT_EQ(map().mHealth, 25.0f) << "the level starts again";
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
    board.OnKeyDown('w');
    EXPECT_EQ(map().mScreenState, TDMap::kWon);
    map().restartLevel();
    board.OnKeyDown('l');
    EXPECT_EQ(map().mScreenState, TDMap::kLost);
}

TEST_F(GameWindowTest, InitTakesEveryMouseEventAndGivesThePurseTheProfilesGems) {
    board.showDialog(std::make_unique<RecordingWindow>(calls));
    for (const math::Point2 point : {math::Point2{-9000.0f, 9000.0f}, math::Point2{500.0f, 300.0f}}) {
        bool handled = false;
        ASSERT_EQ(board.HitTestMouseUp(point.x, point.y, 1, handled), QV_OK);
        EXPECT_TRUE(handled) << point.x;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"up -9000,9000", "up 500,300"}));
    GameWindow another(&world.profiles());
    map().mPurse->addCrystals(7);
    another.Init();
    EXPECT_EQ(another.getMap()->mPurse->crystals, map().mProfile->getGems());
}

TEST_F(GameWindowTest, KeysCharactersAndTheWheelReachEveryHUDWindowInEveryState) {
    HUD& hud = *map().mHud;
    hud.pushWindow(std::make_unique<RecordingWindow>(calls, "A"));
    hud.pushWindow(std::make_unique<RecordingWindow>(calls, "B"));
    board.OnUpdate(MapWorld::kStep);
    map().mCheats = true;
    for (const int state : {TDMap::kMainMenu, TDMap::kPlaying}) {
        map().mScreenState = state;
        calls.clear();
        const int coins = map().mPurse->coins;
        board.OnKeyDown('m');
        board.OnChar(u'\u00e9');
        board.OnWidgetMouseWheel({}, 0xFF88);  // -120 as the 16 bits the wheel reports
        EXPECT_EQ(calls, (std::vector<std::string>{"A key 109", "B key 109", "A char 233", "B char 233",
                                                   "A wheel -120", "B wheel -120"}))
            << state;
        EXPECT_EQ(map().mPurse->coins - coins, state == TDMap::kPlaying ? 1000 : 0) << "the cheat key after them";
    }
}

// A level start opens the level-name banner; a restart while it shows deletes it and opens a new one; it
// ends itself after three seconds.
TEST_F(GameWindowTest, ALevelStartOpensTheBannerAndARestartReplacesIt) {
    EXPECT_NE(dynamic_cast<HUDLevelName*>(board.getBanner()), nullptr);
    board.showBanner(std::make_unique<RecordingWindow>(banner));
    map().restartLevel();
    EXPECT_EQ(banner, std::vector<std::string>{"deleted"});
    ASSERT_NE(dynamic_cast<HUDLevelName*>(board.getBanner()), nullptr);
    for (int frame = 0; frame < 91; ++frame) {
        board.OnUpdate(1.0f / 30.0f);
    }
    EXPECT_NE(board.getBanner(), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        board.OnUpdate(1.0f / 30.0f);
    }
    EXPECT_EQ(board.getBanner(), nullptr);
}

// The unlock message's screen is not built yet: a level that brings items goes on to its banner at once, as
// the message's "ok" would.
TEST(GameWindowIntroTest, ALevelOpensItsBannerUnlessItUnlocksEverythingAtOnce) {
    const struct {
        const char* unlocks;
        bool banner;
    } cases[] = {
        {"", true},              // no line for the level
        {"0;1;7\n", true},       // a line for another level only
        {"0;0;-1\n", false},     // everything at once: nothing is announced
        {"0;0;10000\n", true},   // the unlock message's turn, which leads to the banner
    };
    for (const auto& c : cases) {
        MapWorld::Data data;
        data.unlocks = c.unlocks;
        MapWorld world(data);
        GameWindow board(&world.profiles());
        board.Init();
        board.getMap()->startLevel(0, 0, 1);
        EXPECT_EQ(board.getBanner() != nullptr, c.banner) << c.unlocks;
    }
}

}  // namespace
