/*
 * Checks the purse that holds gold, gems and the kill combo, without a map. Kills add gold and
 * extend a combo, and update moves the clock on, pays a combo once its window has passed and lets
 * the displayed gold catch up. The tests therefore alternate onKill and update, and set the timer
 * directly where an exact boundary matters. Gem changes are followed through a listener that
 * records what it is told.
 */
#include "td/sim/TDPlayerStats.h"

#include "td/data/TDLevelResult.h"

#include <gtest/gtest.h>

namespace {

// It keeps the reported numbers in order, so a test can see repeated reports as well as the last
// one.
struct RecordingListener : TDPurseListener {
    int coinRefreshes = 0;
    std::vector<int> storedGems;
    void onCoinsChanged() override { ++coinRefreshes; }
    void onCrystalsChanged(int gems) override { storedGems.push_back(gems); }
};

// Kills the given number of enemies a tenth of a second apart, then lets the window pass.
int comboPayment(int kills) {
    TDPlayerStats purse;
    for (int i = 0; i < kills; ++i) {
        purse.onKill(10, i, 0);
        purse.update(0.1f);
    }
    // The steps of 0.1 keep the kills inside the window of 1 second. This one takes the timer to
    // 1.1, past the window, which is what makes the combo pay.
    purse.update(1.0f);
    return purse.comboBonus;
}

TEST(TDPlayerStatsTest, CombosPayRoundedOnePointThreePerKill) {
    const struct {
        int kills;
        int bonus;
    } cases[] = {{1, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 7}, {10, 13}};
    for (const auto& c : cases) {
        EXPECT_EQ(comboPayment(c.kills), c.bonus) << c.kills << " kills";
    }
}

TEST(TDPlayerStatsTest, KillAtExactlyTheWindowExtendsTheComboAndPaymentFollowsTheWindow) {
    TDPlayerStats purse;
    purse.onKill(5, 0, 0);
    purse.comboTimer = 1.0f;  // at the window: still part of the combo
    purse.onKill(5, 10, 20);
    EXPECT_EQ(purse.comboCount, 2);
    EXPECT_EQ(purse.lastKillX, 10);
    purse.update(1.0f);  // the timer reaches exactly 1.0: not yet paid
    EXPECT_EQ(purse.comboBonus, 0);
    purse.update(0.01f);
    EXPECT_EQ(purse.comboBonus, 3);
    // Gold is 5 + 5 from the kills plus the bonus of 3; the score leaves the bonus out.
    EXPECT_EQ(purse.coins, 13);
    EXPECT_EQ(purse.killScore, 10);
    EXPECT_EQ(purse.comboCount, 0);
}

TEST(TDPlayerStatsTest, KillAfterTheWindowPaysTheRunningComboAndStartsNone) {
    TDPlayerStats purse;
    purse.onKill(1, 0, 0);
    purse.onKill(1, 0, 0);
    purse.comboTimer = 1.5f;  // as if no update had paid it yet
    // The late kill first pays the two before it, 2.6 rounded to 3. It is not counted towards a
    // new combo itself.
    purse.onKill(1, 0, 0);
    EXPECT_EQ(purse.comboBonus, 3);
    EXPECT_EQ(purse.comboCount, 0);
}

TEST(TDPlayerStatsTest, DisplayedGoldFollowsInStepsOfFourThenOne) {
    TDPlayerStats purse;
    purse.addCoins(10);
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        // The steps go by update calls, not by time, so zero seconds still move the display. From
        // 8 the gap of 2 is too small for a step of 4, so it closes one at a time.
        purse.update(0.0f);
        shown.push_back(purse.displayedCoins);
    }
    EXPECT_EQ(shown, (std::vector<int>{4, 8, 9, 10, 10}));
    purse.spendCoins(5);
    purse.update(0.0f);
    EXPECT_EQ(purse.displayedCoins, 6);
    EXPECT_EQ(purse.spentCoins, 5);
}

TEST(TDPlayerStatsTest, GemsReachTheListenerAndAreSpentOnlyWhenEnough) {
    RecordingListener listener;
    TDPlayerStats purse(&listener);
    purse.addCrystals(3);
    EXPECT_FALSE(purse.spendCrystals(4));
    EXPECT_TRUE(purse.spendCrystals(2));
    EXPECT_EQ(purse.crystals, 1);
    EXPECT_EQ(purse.levelCrystals, 3);
    // The listener gets the total, not the change. The refused spend reports the unchanged 3
    // again.
    EXPECT_EQ(listener.storedGems, (std::vector<int>{3, 3, 1}));
}

TEST(TDPlayerStatsTest, LevelResultAndLevelStart) {
    TDPlayerStats purse;
    purse.crystals = 7;
    purse.onKill(12, 0, 0);
    purse.comboBonus = 4;
    const TDLevelResult result = purse.makeLevelResult(12.5f, 2);
    // The kills field takes the gold earned by kills, so one kill worth 12 gives 12. The stars
    // stay 0 here although health is left, so they are not worked out by this call.
    EXPECT_EQ(result.kills, 12);
    EXPECT_EQ(result.combo, 4);
    EXPECT_EQ(result.healthBonus, 1250);
    EXPECT_EQ(result.stars, 0);
    EXPECT_EQ(result.mode, 2);

    purse.clearLevel();
    purse.addStartingGold(330);
    EXPECT_EQ(purse.coins, 330);
    // Starting gold shows at once, without the stepwise catching up.
    EXPECT_EQ(purse.displayedCoins, 330);
    EXPECT_EQ(purse.levelBudget, 330);
    EXPECT_EQ(purse.killScore, 0);
    EXPECT_EQ(purse.crystals, 7);  // the profile's gems survive a restart
}

}  // namespace
