// Level 1 of sample/ played with the mouse in a real window under Xvfb: a build spot opens its menu, a tower
// bought there stands on the spot in the next picture, the next wave's hint calls the wave early with its
// bonus, and a few towers, an upgrade and the fast speed win the level.
#include "LevelPlayer.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

namespace {

TEST(GameRealWindowPlay, ALevelIsPlayedWithTheMouseToItsWin) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by GameRealWindowPlay.UnderXvfb";
    }
    test::WindowUser user;
    test::PlayedGame game;
    test::RunWithPlayer(game, [&](test::Lines& failures) { test::PlayLevelToItsWin(game, failures); });
    user.ExpectNothingMissingInLog();
}

TEST(GameRealWindowPlay, UnderXvfb) {
    if (!test::HasXvfb()) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    const test::XvfbRun play = test::RunSelfUnderXvfb("GameRealWindowPlay.ALevelIsPlayedWithTheMouseToItsWin", "1024x768",
                                                     test::kPlayTimeoutMs / 1000 + 60);
    EXPECT_TRUE(play.passed) << play.output;
}

}  // namespace
