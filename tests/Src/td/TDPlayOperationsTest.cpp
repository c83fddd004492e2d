/*
 * Plays the player's operations on a map: building, selling, gem offers, winning, losing,
 * unlocking episodes and collecting gems. The fixture supplies the map and its purse, along with
 * helpers that place spots, towers and enemies. An operation is checked by its return value and by
 * what it leaves in the purse, the screen state and the profile. A build that gold cannot pay may
 * turn into a pending gem offer, which halts the game until it is confirmed or cancelled. Ending a
 * level writes its result to the profile, from which stars and unlocked episodes are then read.
 */
#include "SimulationFixture.h"

#include "td/data/TDLevelResult.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDCrystallSpecial.h"

namespace {

using TDPlayOperationsTest = test::SimulationFixture;

TEST(TDPlayOperationsStars, StarsFollowTheShareOfHealthLeft) {
    const struct {
        float health;
        int stars;
    } cases[] = {{20.0f, 3}, {19.0f, 2}, {10.0f, 2}, {9.0f, 1}, {0.5f, 1}, {0.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(starsForHealth(c.health, 20.0f), c.stars) << c.health;
    }
    // A maximum of zero gives no stars, whatever health is left.
    EXPECT_EQ(starsForHealth(1.0f, 0.0f), 0);
}

TEST_F(TDPlayOperationsTest, BuildingPaysThePriceAndTakesTheSpot) {
    TDBuildSpot& place = spot(300.0f, 200.0f);
    purse().coins = 100;
    TDTower* built = map().buildTower(record(9100), place);
    ASSERT_NE(built, nullptr);
    // 100 - 70 leaves 30, and the same 70 is added to the spent total.
    EXPECT_EQ(purse().coins, 30);
    EXPECT_EQ(purse().spentCoins, 70);
    EXPECT_FLOAT_EQ(built->x, 300.0f);
    EXPECT_EQ(built->spot, &place);
    EXPECT_EQ(map().towerOnSpot(place), built);
    EXPECT_EQ(map().buildTower(record(9100), place), nullptr);  // one tower per spot
    place.open = false;
    map().removeTower(*built);
    EXPECT_EQ(map().buildTower(record(9100), place), nullptr);  // a spot still to be bought
}

TEST_F(TDPlayOperationsTest, AShortPriceIsOfferedForGemsAtFiftyGoldEach) {
    TDBuildSpot& place = spot(300.0f, 200.0f);
    // Two gems match the whole price of 90 rounded up to 100 gold; the missing 30 alone would take
    // one gem. With a single gem no offer is made and play goes on.
    purse().coins = 60;  // the tower costs 90
    purse().crystals = 1;
    EXPECT_EQ(map().buildTower(record(9110), place), nullptr);
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);  // 2 gems needed

    purse().crystals = 2;
    // The build still returns null when an offer opens. The tower comes later, from
    // confirmGemOffer, so a caller must not read null as a final refusal.
    EXPECT_EQ(map().buildTower(record(9110), place), nullptr);
    EXPECT_EQ(map().mScreenState, TDMap::kGemOffer);
    EXPECT_EQ(map().mSpeed, 0.0f);
    map().cancelGemOffer();
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
    EXPECT_EQ(purse().crystals, 2);

    // This opens the offer again, since the cancelled one is gone. Confirming turns 2 gems into
    // 100 gold and then pays for the tower, which leaves 70.
    map().buildTower(record(9110), place);
    map().confirmGemOffer();
    EXPECT_EQ(purse().crystals, 0);
    EXPECT_EQ(purse().coins, 60 + 100 - 90);
    EXPECT_NE(map().towerOnSpot(place), nullptr);
}

TEST_F(TDPlayOperationsTest, GoldComesWithTheOfferOnlyWhenTheGemsAreSpent) {
    TDBuildSpot& place = spot(300.0f, 200.0f);
    purse().coins = 60;
    purse().crystals = 2;
    map().buildTower(record(9110), place);
    purse().crystals = 1;  // spent elsewhere meanwhile
    // The gems are counted again at confirmation. With one left of the two needed, no gold is
    // credited and no tower is built, but the offer still closes.
    map().confirmGemOffer();
    EXPECT_EQ(purse().coins, 60);
    EXPECT_EQ(purse().crystals, 1);
    EXPECT_EQ(map().towerOnSpot(place), nullptr);
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
}

TEST_F(TDPlayOperationsTest, SellingRefundsHalfOfTheTierAndItsParent) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    t.levelid = 1;  // cost 50, its parent 70
    // Half of 50 + 70 is 60 for the upgraded tower, and half of 70 is 35 for the base tier.
    EXPECT_EQ(map().sellValue(t), 60);
    t.levelid = 0;
    EXPECT_EQ(map().sellValue(t), 35);
    purse().coins = 0;
    map().sellTower(t);
    EXPECT_EQ(purse().coins, 35);
    EXPECT_TRUE(map().mTowers.empty());
}

TEST_F(TDPlayOperationsTest, RemovingATowerClearsWhatPointsAtIt) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    TDEnemy& e = enemy(9300, 0.0f, 150.0f);
    // The bullet and the pending upgrade both refer to the tower, so removing it has to drop them
    // before anything uses them again.
    map().mBullets->add(std::make_unique<TDBullet>(map(), t, e));
    map().offerGemsForUpgrade(t, 1, 200.0f);
    map().removeTower(t);
    EXPECT_EQ(map().mPendingUpgradeTower, nullptr);
    EXPECT_EQ(map().mBullets->size(), 0u);
    map().confirmGemOffer();  // nothing left to upgrade
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
}

TEST_F(TDPlayOperationsTest, WinningCountsTheGemsLeftAndStoresTheResult) {
    map().mEpisode = 0;
    map().mLevel = 2;
    map().mMode = 1;
    map().mHealth = 10.0f;
    map().mMaxHealth = 20.0f;
    purse().crystals = 0;
    purse().onKill(40, 0, 0);
    map().mDropChanceOverride = 1.0f;
    for (int i = 0; i < 3; ++i) {
        map().mSpecials.push_back(std::make_unique<TDCrystallSpecial>(map(), 100.0f, 100.0f));
    }
    // The list now holds two gems not yet collected and one that is. Winning adds the first two to
    // the purse and leaves the third in the list, so no gem is counted twice.
    map().mSpecials.back()->setState(TDTowerSpecial::kCollected);  // already counted

    map().levelWon();
    EXPECT_EQ(map().mScreenState, TDMap::kWon);
    EXPECT_EQ(map().mShopReturnAction, 2);
    EXPECT_EQ(purse().crystals, 2);
    EXPECT_EQ(map().mSpecials.size(), 1u);
    const TDLevelResult stored = map().mProfile->getLevelResult(0, 2, 1);
    EXPECT_EQ(stored.stars, 2);
    EXPECT_EQ(stored.kills, 40);
    // The bonus is 100 per point of health left, here 10. The two stars come from 10 of 20 health.
    EXPECT_EQ(stored.healthBonus, 1000);
    EXPECT_EQ(map().mProfile->getGems(), 2);
}

TEST_F(TDPlayOperationsTest, LosingStoresNoStarsAndKeepsTheBetterResult) {
    map().mEpisode = 1;
    map().mLevel = 0;
    map().mMode = 0;
    map().mHealth = map().mMaxHealth = 20.0f;
    // The win with full health stores three stars first, so the loss that follows has a better
    // result it could overwrite.
    map().levelWon();
    map().mHealth = 0.0f;
    map().levelLost();
    EXPECT_EQ(map().mScreenState, TDMap::kLost);
    EXPECT_EQ(map().mShopReturnAction, 1);
    EXPECT_EQ(map().mProfile->getLevelResult(1, 0, 0).stars, 3);
    EXPECT_EQ(map().mProfile->countStars(-1), 3);
}

TEST_F(TDPlayOperationsTest, EpisodesOpenByTheStarsOfAllEpisodes) {
    map().mEpisodes.clear();
    map().mEpisodes[0] = {4, 4, 0, 1};
    map().mEpisodes[1] = {4, 4, 3, 1};
    map().mEpisodes[2] = {0, 2, 0, 1};  // not offered
    map().mEpisodes[4] = {9, 9, 0, 1};  // after a gap: not counted
    // The count of 4 matches the four entries, but the level total fits episodes 0 and 1 alone: 4
    // + 4 from each makes 16. Number 3 has no entry, so its level count is -1.
    EXPECT_EQ(map().getEpisodeCount(), 4);
    EXPECT_EQ(map().getTotalLevelCount(), 16);
    EXPECT_EQ(map().getStarsToUnlock(1), 3);
    EXPECT_EQ(map().getLevelCount(3), -1);
    EXPECT_TRUE(map().isEpisodeUnlocked(0));
    // Episode 1 needs three stars and there are none yet. Episode 2 stays shut although it asks
    // for no stars, because it is not offered.
    EXPECT_FALSE(map().isEpisodeUnlocked(1));
    EXPECT_FALSE(map().isEpisodeUnlocked(2));
    EXPECT_FALSE(map().isEpisodeUnlocked(3));

    TDLevelResult result;
    result.stars = 3;
    map().mProfile->saveLevelResult(0, 0, 0, result);
    EXPECT_TRUE(map().isEpisodeUnlocked(1));
}

TEST_F(TDPlayOperationsTest, DifficultyFollowsTheMode) {
    // Mode 3 gives the same neutral 0.0 as mode 1.
    const float factors[] = {-0.1f, 0.0f, 0.1f, 0.0f};
    for (int mode = 0; mode < 4; ++mode) {
        map().mMode = mode;
        EXPECT_FLOAT_EQ(map().difficultyFactor(), factors[mode]) << mode;
    }
}

TEST_F(TDPlayOperationsTest, AGemLyingUntilItsTimeIsUpIsFoundByTheClickTestOnlyWhileLying) {
    map().mDropChanceOverride = 0.0f;
    auto gem = std::make_unique<TDCrystallSpecial>(map(), 400.0f, 400.0f);
    // The reference is taken before the pointer moves into the list. It stays valid because the
    // object itself does not move.
    TDCrystallSpecial& dropped = *gem;
    map().mSpecials.push_back(std::move(gem));
    EXPECT_EQ(findCollectibleAt(map().mSpecials, dropped.p2x, dropped.p2y), nullptr);  // still dropping
    updateSpecials(map().mSpecials, 1.05f);
    EXPECT_EQ(dropped.state, TDTowerSpecial::kLying);
    // A click 30 away still hits and one 40 away misses, so the reach lies between them.
    EXPECT_EQ(findCollectibleAt(map().mSpecials, dropped.p2x + 30.0f, dropped.p2y), &dropped);
    EXPECT_EQ(findCollectibleAt(map().mSpecials, dropped.p2x + 40.0f, dropped.p2y), nullptr);
    dropped.setState(TDTowerSpecial::kCollected);
    EXPECT_LE(dropped.time, 0.0f);
    // Collecting starts the state's time anew, and the gem leaves the list some updates later. The
    // loop is bounded to one second so a gem that never leaves fails the test instead of hanging
    // it; the reference must not be used afterwards, as the object is gone.
    for (int i = 0; i < 20 && !map().mSpecials.empty(); ++i) {
        updateSpecials(map().mSpecials, 0.05f);
    }
    EXPECT_TRUE(map().mSpecials.empty());
}

}  // namespace
