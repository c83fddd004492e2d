#include "SimulationFixture.h"

#include "td/data/TDUnitProto.h"
#include "td/hud/FloatingTextManager.h"
#include "td/sprites/TDAnimatedSprite.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using TDTowerTest = test::SimulationFixture;

TEST(TDTowerAngles, DirectionsAndSectorsFollowTheScreen) {
    EXPECT_FLOAT_EQ(directionAngle(0.0f, 1.0f), 0.0f);  // down the screen
    EXPECT_FLOAT_EQ(directionAngle(1.0f, 0.0f), 90.0f);
    EXPECT_FLOAT_EQ(directionAngle(0.0f, -1.0f), 180.0f);
    EXPECT_FLOAT_EQ(directionAngle(-1.0f, 0.0f), 270.0f);
    EXPECT_EQ(facingSector(5.6f), 0);
    EXPECT_EQ(facingSector(5.625f), 1);  // half up
    EXPECT_EQ(facingSector(355.0f), 32);
}

TEST_F(TDTowerTest, FlyersAreChosenFirstThenTheWeakestThenTheNearest) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    TDEnemy& walker = enemy(9300, 10.0f, 0.0f);
    TDEnemy& farFlyer = enemy(9301, 100.0f, 0.0f);
    TDEnemy& nearFlyer = enemy(9301, 50.0f, 0.0f);
    walker.health = 1.0f;
    const std::vector<TDEnemy*> all = {&walker, &farFlyer, &nearFlyer};
    EXPECT_EQ(t.chooseTarget(all, nullptr, true), &nearFlyer);
    farFlyer.health = 50.0f;
    EXPECT_EQ(t.chooseTarget(all, nullptr, true), &farFlyer);
    // Pre-aiming outside the range takes the nearest, flying or not.
    EXPECT_EQ(t.chooseTarget(all, nullptr, false), &walker);
    // A kept target stays; a target no longer among the candidates is dropped.
    EXPECT_EQ(t.chooseTarget(all, &walker, true), &walker);
    EXPECT_EQ(t.chooseTarget({&nearFlyer}, &walker, true), &nearFlyer);
    // The enemy the player marked wins while it is a candidate.
    map().mHoverTarget = &farFlyer;
    EXPECT_EQ(t.chooseTarget(all, &walker, true), &farFlyer);
    EXPECT_EQ(t.chooseTarget({&walker}, &walker, true), &walker);
}

TEST_F(TDTowerTest, CandidatesAreVisibleLivingAndReachable) {
    TDTower& t = tower(9110, 0.0f, 0.0f);  // range 200, cannot hit flyers
    TDEnemy& inRange = enemy(9300, 199.0f, 0.0f);
    enemy(9300, 200.0f, 0.0f);  // the range is strict
    enemy(9301, 50.0f, 0.0f);   // flies
    enemy(9300, 50.0f, 0.0f).invisibleTime = 1.0f;
    enemy(9300, 50.0f, 0.0f).state = TDEnemy::kDying;
    std::vector<TDEnemy*> found;
    t.collectInRange(found, 0.0f);
    EXPECT_EQ(found, std::vector<TDEnemy*>{&inRange});
    found.clear();
    t.collectInRange(found, 100.0f);
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(TDTowerTest, TurnsTheShortWayAndStopsOnTheTargetAngle) {
    TDTower& t = tower(9100, 500.0f, 300.0f);
    const float radians = 350.0f * 3.14159265f / 180.0f;
    enemy(9300, 500.0f + std::sin(radians) * 150.0f, 300.0f + std::cos(radians) * 150.0f);
    t.reloadTime = 10.0f;  // aim only
    t.update(0.01f);
    EXPECT_GE(t.targetAngle, 349.0f);
    EXPECT_LE(t.targetAngle, 350.0f);
    EXPECT_GT(t.facingAngle, 355.0f);  // went below 0 and wrapped: the negative way
    for (int i = 0; i < 10; ++i) {
        t.update(0.01f);
    }
    EXPECT_EQ(t.facingAngle, t.targetAngle);
    EXPECT_EQ(t.state, TDTower::kAiming);
}

TEST_F(TDTowerTest, ReloadIsTheCooldownLessTheBoughtReductionAndLongerWhenWeakened) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    enemy(9300, 0.0f, 100.0f);  // straight down: no turning needed
    const auto reloadAfterShot = [&] {
        t.reloadTime = 0.0f;
        t.state = TDTower::kIdle;
        for (int i = 0; i < 10 && t.state != TDTower::kFiring; ++i) {
            t.update(0.0f);
        }
        t.update(0.01f);  // the firing frame of a tower without blast frames
        return t.reloadTime;
    };
    EXPECT_FLOAT_EQ(reloadAfterShot(), 1.0f);
    t.bonus->cooldown = 0.25f;  // the bought reduction makes it faster, as the menus show
    EXPECT_FLOAT_EQ(reloadAfterShot(), 0.75f);
    t.bonus->cooldown = 0.0f;
    TDEnemy& weakener = enemy(9305, 0.0f, 90.0f);  // within its r, beyond half of it
    weakener.slow = 40.0f;                          // fully held: it weakens nothing
    EXPECT_FLOAT_EQ(reloadAfterShot(), 1.0f);
    weakener.slow = 0.0f;
    EXPECT_TRUE(map().isTowerDebuffed(t));
    EXPECT_FALSE(map().isTowerBlocked(t));
    EXPECT_FLOAT_EQ(reloadAfterShot(), 1.5f);
}

TEST_F(TDTowerTest, ABlockingEnemyNearbyStopsTheTowerUnlessBoosted) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    enemy(9305, 0.0f, 40.0f);
    t.reloadTime = 1.0f;
    t.update(0.5f);
    EXPECT_TRUE(t.disabledShown);
    EXPECT_FLOAT_EQ(t.reloadTime, 1.0f);  // nothing else ran
    t.boosted = true;
    t.update(0.5f);
    EXPECT_FALSE(t.disabledShown);
    EXPECT_FLOAT_EQ(t.reloadTime, 0.5f);
}

TEST_F(TDTowerTest, ARestAfterARandomTurnEndsAfterHalfItsLength) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    t.state = TDTower::kTurning;
    t.targetAngle = t.facingAngle;
    t.update(0.0f);
    ASSERT_EQ(t.state, TDTower::kResting);
    t.update(1.4f);
    EXPECT_EQ(t.state, TDTower::kResting);
    t.update(0.11f);
    EXPECT_EQ(t.state, TDTower::kIdle);
}

TEST_F(TDTowerTest, UpgradeWithoutEnoughGoldOffersGemsOnlyWhenTheyCover) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    t.tierSteps = 2;
    purse().coins = 100;
    purse().crystals = 2;
    t.upgrade(1, 120.0f);  // needs ceil(120 / 50) = 3 gems
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
    EXPECT_EQ(t.levelid, 0);
    EXPECT_EQ(t.tierSteps, 2);  // the bought steps are kept
    purse().crystals = 3;
    t.upgrade(1, 120.0f);
    EXPECT_EQ(map().mScreenState, TDMap::kGemOffer);
    EXPECT_EQ(map().mPendingUpgradeTower, &t);
    EXPECT_EQ(t.tierSteps, 2);

    map().confirmGemOffer();
    EXPECT_EQ(t.levelid, 1);
    EXPECT_EQ(t.currentRecord().id, 9101);
    EXPECT_EQ(t.tierSteps, 0);  // reset once the upgrade is carried out
    EXPECT_EQ(purse().crystals, 0);
    EXPECT_EQ(purse().coins, 100 + 150 - 120);
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
}

TEST_F(TDTowerTest, AnUpgradeTellsWhatItChangesInPercent) {
    purse().coins = 500;
    struct Case {
        int record;
        std::u16string text;
    };
    // Unchanged values are left out, and so is the damage of a tower that does not fire.
    const Case cases[] = {{9100, u"Damage +50%"}, {9160, u"Range +50%\nRate of fire +25%\nIncome +50%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        TDTower& t = tower(c.record, 200.0f, 300.0f);
        map().mFloatingTexts->clear();
        t.upgrade(1, 50.0f);
        ASSERT_EQ(map().mFloatingTexts->texts().size(), 1u);
        const FloatingText& info = *map().mFloatingTexts->texts().front();
        EXPECT_EQ(info.text, c.text);
        EXPECT_EQ(info.kind, 5);
        EXPECT_FLOAT_EQ(info.lifetime, 2.5f);
        EXPECT_FLOAT_EQ(info.x, 200.0f);
        EXPECT_FLOAT_EQ(info.y, 270.0f);
    }
}

TEST_F(TDTowerTest, ABlockedOrWeakenedTowerShowsItsMarkerWhileItLasts) {
    TDTower& t = tower(9100, 300.0f, 300.0f);
    TDEnemy& hinderer = enemy(9305, 320.0f, 300.0f);  // blocks within r / 2 = 50, weakens within r = 100
    const auto markers = [&] {
        std::vector<std::u16string> groups;
        for (const auto& sprite : map().mDecals) {
            groups.push_back(sprite->animation.group().name());
            EXPECT_FLOAT_EQ(sprite->x, 300.0f);
            EXPECT_FLOAT_EQ(sprite->y, 300.0f);
        }
        return groups;
    };
    t.update(kStep);
    t.update(kStep);  // shown once, not once a frame
    EXPECT_EQ(markers(), std::vector<std::u16string>{u"td/disabletower"});
    EXPECT_TRUE(t.disabledShown);
    hinderer.x = 380.0f;
    t.update(kStep);
    EXPECT_EQ(markers(), std::vector<std::u16string>{u"td/tower_debuff"});
    EXPECT_FLOAT_EQ(t.debuffSprite->animation.frameRate, 10.0f);
    EXPECT_FALSE(t.disabledShown);
    hinderer.x = 500.0f;
    t.update(kStep);
    EXPECT_TRUE(markers().empty());
    EXPECT_FALSE(t.debuffed);
    hinderer.x = 320.0f;
    t.update(kStep);
    ASSERT_EQ(markers().size(), 1u);
    map().removeTower(t);  // a sold tower takes its marker with it
    EXPECT_TRUE(markers().empty());
}

TEST_F(TDTowerTest, TierStepsCostTheirPriceUpToTheBaseRecordsCount) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    purse().coins = 50;
    t.buyTier();
    t.buyTier();
    t.buyTier();  // only two steps
    EXPECT_EQ(t.tierSteps, 2);
    EXPECT_EQ(purse().coins, 10);
}

TEST_F(TDTowerTest, GoldIncomeFollowsTheSpotsFactor) {
    TDTower& plain = tower(9130, 0.0f, 0.0f, &spot(0.0f, 0.0f, 1.0f, 0.0f, 1.5f));
    TDBuildSpot& without = spot(100.0f, 0.0f);
    without.attributes = TDAttributes();
    TDTower& noFactor = tower(9130, 100.0f, 0.0f, &without);
    purse().coins = 0;
    plain.payIncome();
    EXPECT_EQ(purse().coins, 12);
    noFactor.payIncome();
    EXPECT_EQ(purse().coins, 12);  // a spot without "income_mult" pays 0
    EXPECT_EQ(plain.state, TDTower::kFiring);
}

TEST_F(TDTowerTest, AGoldTowerNeverTargets) {
    TDTower& t = tower(9130, 0.0f, 0.0f);
    enemy(9300, 0.0f, 50.0f);
    t.update(kStep);
    EXPECT_EQ(t.target, nullptr);
}

}  // namespace

namespace {

using TDTowerBeamTest = test::SimulationFixture;

// Fires the tower's first shot at an enemy straight below it.
void fireOnce(TDTower& t) {
    for (int i = 0; i < 3; ++i) {
        t.update(0.01f);
    }
}

TEST_F(TDTowerBeamTest, ATeleportBeamHoldsItsTargetOnlyWhenTheHoldTakesEffect) {
    TDTower& t = tower(9125, 0.0f, 0.0f);
    TDEnemy& held = enemy(9300, 0.0f, 100.0f);
    fireOnce(t);
    EXPECT_EQ(held.state, TDEnemy::kBeamHeld);
    EXPECT_EQ(held.modifiers.size(), 1u);
    ASSERT_NE(t.beam, nullptr);
    EXPECT_EQ(map().mParticles.size(), 1u);
    EXPECT_EQ(t.state, TDTower::kBeamShown);
    t.update(0.3f);
    EXPECT_EQ(t.beam, nullptr);  // stopped after 0.2 s; the map deletes it

    TDTower& other = tower(9125, 300.0f, 0.0f);
    TDEnemy& immune = enemy(9304, 300.0f, 100.0f);  // takes fire only
    fireOnce(other);
    EXPECT_EQ(immune.state, TDEnemy::kWalking);
    EXPECT_TRUE(immune.modifiers.empty());
}

}  // namespace
