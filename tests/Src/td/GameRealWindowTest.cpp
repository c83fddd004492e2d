// The game as a player sees it: the real program's game object in a real window under Xvfb on sample/, a
// level started as the level choice starts one, its HUD drawn and answering the mouse.
#include "WindowLevel.h"
#include "support/XvfbSession.h"
#include "td/sim/TDPlayerStats.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

using test::Lines;

// The main thread publishes what the player's side reads.
class LevelGame : public test::WindowLevelGame {
public:
    std::atomic<int> coins{-1};
    std::atomic<float> speed{-1.0f};
    std::atomic<int> state{-2};
    std::atomic<bool> giveCoins{false};

protected:
    void levelFrame(TDMap& map) override {
        if (giveCoins.exchange(false)) {
            map.mPurse->addCoins(1000);
        }
        coins = map.mPurse->coins;
        speed = map.mSpeed;
        state = map.mScreenState;
    }
};

void PlayTheLevel(LevelGame& game, Lines& failures) {
    auto fail = [&](const std::string& what) { failures.push_back(what); };
    const std::map<std::string, test::Rect> layout = test::HudLayout();
    for (const char* name : {"text/coins", "button/pause_btn", "button/play_btn", "button/speed_btn"}) {
        if (layout.count(name) == 0) {
            return fail(std::string("the sample's HUD layout has no ") + name);
        }
    }
    test::XScreen screen;
    const unsigned long window = test::OpenLevelWindow(screen, game, failures);
    if (window == 0) {
        return;
    }
    if (!test::WaitFor([&] { return game.state == TDMap::kPlaying; }, 10000)) {
        return fail("the level did not start");
    }
    auto click = [&](const test::Rect& r) { test::Click(game, r.centerX(), r.centerY()); };

    // The coin count is written where the layout puts it: changing the count changes those pixels.
    const test::Rect coins = layout.at("text/coins");
    const test::Screenshot before = screen.Capture(window);
    before.Keep("level_hud");
    const int coinsBefore = game.coins;
    game.giveCoins = true;
    if (!test::WaitFor([&] { return game.coins == coinsBefore + 1000; }) || !test::WaitFrames(game, 5)) {
        return fail("the coins were not given");
    }
    const test::Screenshot after = screen.Capture(window);
    after.Keep("level_hud_more_coins");
    if (test::ChangedPixels(before, after, coins) < 20) {
        fail("the coin count did not change where the layout writes it");
    }

    // The speed buttons answer the mouse: pause stops the level, play and fast run it again.
    click(layout.at("button/pause_btn"));
    if (!test::WaitFor([&] { return game.speed == 0.0f; })) {
        fail("the pause button did not stop the level");
    }
    screen.Capture(window).Keep("level_paused");
    click(layout.at("button/play_btn"));
    if (!test::WaitFor([&] { return game.speed == 1.0f; })) {
        fail("the play button did not run the level");
    }
    click(layout.at("button/speed_btn"));
    if (!test::WaitFor([&] { return game.speed == 2.0f; })) {
        fail("the speed button did not run the level fast");
    }
}

TEST(GameRealWindow, ALevelShowsItsHudAndItsButtonsAnswer) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by GameRealWindow.UnderXvfb";
    }
    test::WindowUser user;
    LevelGame game;
    test::RunWithPlayer(game, [&](Lines& failures) { PlayTheLevel(game, failures); });
    user.ExpectNothingMissingInLog();
}

TEST(GameRealWindow, UnderXvfb) {
    if (!test::HasXvfb()) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    const test::XvfbRun level = test::RunSelfUnderXvfb("GameRealWindow.ALevelShowsItsHudAndItsButtonsAnswer", "1024x768");
    EXPECT_TRUE(level.passed) << level.output;
}

}  // namespace
