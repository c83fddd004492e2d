/*
 * Tests how shots fly, burst and change what they hit. The damage tests place a shot with shotAt
 * and call the enemy's onHit themselves, with true for the target that is struck and false for an
 * enemy in the splash. The flight tests hand the shot to the map's mBullets and step it with
 * update, which drops a shot once it has burst. Results are read from the enemies' health, which
 * starts at 100, and from the modifiers left on enemies and map.
 */
#include "SimulationFixture.h"

#include "td/sim/TDAreaModifiers.h"
#include "td/sim/TDHitModifiers.h"
#include "td/sim/TDModifier.h"

#include <cmath>

namespace {

using TDBulletTest = test::SimulationFixture;

// A shot of the tower at the target, placed at (x, y) as if it had burst there.
std::unique_ptr<TDBullet> shotAt(TDMap& map, TDTower& tower, TDEnemy& target, float x, float y) {
    // The shot is not added to the map's mBullets: the caller owns it, and no update moves it away
    // from the place set here.
    auto bullet = std::make_unique<TDBullet>(map, tower, target);
    bullet->x = x;
    bullet->y = y;
    return bullet;
}

TEST_F(TDBulletTest, SplashDamageFallsOffWithDistanceToTheBurst) {
    TDTower& t = tower(9110, 0.0f, 0.0f);  // strength 10, ammunition radius 100
    // Damage is the strength times 1 - distance / radius: at 25 of 100 pixels 10 * 0.75 = 7.5 is
    // left. Beyond the radius it stays 0, otherwise the enemy at 150 pixels would gain health.
    const struct {
        float distance;
        float damage;
    } cases[] = {{0.0f, 10.0f}, {25.0f, 7.5f}, {50.0f, 5.0f}, {100.0f, 0.0f}, {150.0f, 0.0f}};
    for (const auto& c : cases) {
        TDEnemy& e = enemy(9300, 300.0f + c.distance, 300.0f);
        const auto shot = shotAt(map(), t, e, 300.0f, 300.0f);
        e.onHit(*shot, false);
        EXPECT_FLOAT_EQ(e.health, 100.0f - c.damage) << c.distance;
    }
}

TEST_F(TDBulletTest, AnAmmunitionWithoutRadiusSplashesNoOneAndLeavesHealthANumber) {
    TDTower& t = tower(9100, 0.0f, 0.0f);  // ammunition radius 0
    // The enemy stands exactly on the burst, so distance and radius are both 0 and their quotient
    // would be NaN.
    TDEnemy& e = enemy(9300, 300.0f, 300.0f);
    const auto shot = shotAt(map(), t, e, 300.0f, 300.0f);
    e.onHit(*shot, false);
    EXPECT_FALSE(std::isnan(e.health));
    EXPECT_FLOAT_EQ(e.health, 100.0f);
}

TEST_F(TDBulletTest, DirectHitsAddTheSpotBonusAndSplashTheNeighbours) {
    TDTower& t = tower(9124, 0.0f, 0.0f, &spot(0.0f, 0.0f, 1.0f, 2.0f));  // splash, radius 100, +2 damage
    TDEnemy& target = enemy(9300, 300.0f, 300.0f);
    TDEnemy& near = enemy(9300, 325.0f, 300.0f);
    // Its distance of 60 is still inside the radius of 100, where the falloff alone would leave 12
    // * 0.4 = 4.8 damage; the splash of a direct hit ends at 50.
    TDEnemy& outside = enemy(9300, 360.0f, 300.0f);  // beyond R / 2
    const auto shot = shotAt(map(), t, target, 300.0f, 300.0f);
    target.onHit(*shot, true);
    // Strength 10 plus the spot's 2 make 12 for the target, and the neighbour at 25 pixels takes
    // three quarters of that, 9.
    EXPECT_FLOAT_EQ(target.health, 88.0f);
    EXPECT_FLOAT_EQ(near.health, 100.0f - 12.0f * 0.75f);
    EXPECT_FLOAT_EQ(outside.health, 100.0f);
    ASSERT_EQ(map().mMapModifiers.size(), 1u);
    EXPECT_NE(dynamic_cast<AreaDamageModifier*>(map().mMapModifiers[0].get()), nullptr);
}

TEST_F(TDBulletTest, AHitDealsTheTowersStrengthWithItsBonusAndTheSpotsExtra) {
    const struct {
        const char* what;
        float bought;
        bool boosted;
        float spotExtra;
        float damage;
    } cases[] = {
        {"plain", 0.0f, false, 0.0f, 10.0f},
        {"bought strength", 5.0f, false, 0.0f, 15.0f},
        {"boost tower", 0.0f, true, 0.0f, 12.0f},  // 20 % of 10
        {"all three", 5.0f, true, 1.0f, 18.0f},
    };
    for (const auto& c : cases) {
        // Each case starts without towers, so a boost tower from the case before cannot reach the
        // new one.
        map().mTowers.clear();
        TDTower& t = tower(9120, 0.0f, 0.0f, &spot(0.0f, 0.0f, 1.0f, c.spotExtra));
        t.bonus->strength = c.bought;
        if (c.boosted) {
            // The boost comes from the other tower's update, so one step has to run before the
            // shot is made. It adds 20 % of the record's 10 and not of the bought total: all three
            // together give 10 + 5 + 2 + 1 = 18.
            tower(9150, 50.0f, 0.0f, &spot(50.0f, 0.0f)).update(kStep);
            ASSERT_TRUE(t.magicBoosted) << c.what;
        }
        TDEnemy& e = enemy(9300, 100.0f, 0.0f);
        const auto shot = shotAt(map(), t, e, 100.0f, 0.0f);
        e.onHit(*shot, true);
        EXPECT_FLOAT_EQ(e.health, 100.0f - c.damage) << c.what;
    }
}

TEST_F(TDBulletTest, ImmuneEnemiesIgnoreTheHitAltogether) {
    const struct {
        int towerId;
        int unitId;
        bool immune;
    } cases[] = {
        {9120, 9302, true},
        {9121, 9302, true},
        {9122, 9302, false},  // ice: dot and stun
        {9122, 9303, true},
        {9120, 9303, false},  // poison-immune: hold
        // fire only: hit by every fire ammunition, 2001 to 2003, and by no other
        {9120, 9304, true},
        {9123, 9304, false},
        {9126, 9304, false},
        {9127, 9304, false},
        {9128, 9304, true},
        {9129, 9304, true},
    };
    for (const auto& c : cases) {
        TDTower& t = tower(c.towerId, 0.0f, 0.0f);
        TDEnemy& e = enemy(c.unitId, 100.0f, 0.0f);
        const auto shot = shotAt(map(), t, e, 100.0f, 0.0f);
        e.onHit(*shot, true);
        // Damage and hit effect go together: an immune enemy keeps its health and gets no
        // modifier, while any other pair here must show both.
        EXPECT_EQ(e.health == 100.0f, c.immune) << c.towerId << " on " << c.unitId;
        EXPECT_EQ(e.modifiers.empty(), c.immune) << c.towerId << " on " << c.unitId;
    }
}

TEST_F(TDBulletTest, HitEffectsFromOneTowerDoNotStackButOtherTowersAdd) {
    TDTower& first = tower(9121, 0.0f, 0.0f);
    TDTower& second = tower(9121, 10.0f, 0.0f);
    TDEnemy& e = enemy(9300, 100.0f, 0.0f);
    // Three hits of 10 damage, but two modifiers: the second hit of the first tower adds none, as
    // that tower already has its effect on the enemy.
    for (TDTower* t : {&first, &first, &second}) {
        const auto shot = shotAt(map(), *t, e, 100.0f, 0.0f);
        e.onHit(*shot, true);
    }
    EXPECT_EQ(e.modifiers.size(), 2u);
    EXPECT_FLOAT_EQ(e.health, 70.0f);  // the damage still lands
}

TEST_F(TDBulletTest, AFastShotHitsTheTargetItWouldOvershoot) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    TDEnemy& e = enemy(9300, 0.0f, 150.0f);
    auto shot = std::make_unique<TDBullet>(map(), t, e);
    // The target is 150 pixels away, so a test of the end position alone would find the shot 350
    // pixels past it and miss.
    shot->speed = 5000.0f;  // 500 pixels in one long frame
    map().mBullets->add(std::move(shot));
    map().mBullets->update(0.1f);
    EXPECT_EQ(map().mBullets->size(), 0u);
    EXPECT_FLOAT_EQ(e.health, 90.0f);
}

TEST_F(TDBulletTest, AStraightShotBurstsAtItsAimEvenInOneLongStep) {
    TDTower& t = tower(9110, 0.0f, 0.0f);
    TDEnemy& e = enemy(9300, 0.0f, 150.0f);
    map().mBullets->add(std::make_unique<TDBullet>(map(), t, e));
    // The aim is at 150 pixels. Full damage proves that the burst happened there: at 300 pixels
    // the enemy would be 150 from it, outside the ammunition's radius of 100.
    map().mBullets->update(1.0f);  // 300 pixels at once
    EXPECT_EQ(map().mBullets->size(), 0u);
    EXPECT_FLOAT_EQ(e.health, 90.0f);
}

TEST_F(TDBulletTest, AHomingShotWhoseTargetLeftTheRangeBecomesABlast) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    TDEnemy& e = enemy(9300, 0.0f, 150.0f);
    map().mBullets->add(std::make_unique<TDBullet>(map(), t, e));
    // The shot is made while the target is in range, and the target moves away only afterwards.
    e.y = 250.0f;  // range 200
    map().mBullets->update(kStep);
    EXPECT_EQ(map().mBullets->size(), 0u);
    ASSERT_EQ(map().mMapModifiers.size(), 1u);
    EXPECT_NE(dynamic_cast<BlastModifier*>(map().mMapModifiers[0].get()), nullptr);
}

TEST_F(TDBulletTest, AFlameRisesArcsAndLandsOnItsTarget) {
    TDTower& t = tower(9140, 0.0f, 0.0f);
    TDEnemy& e = enemy(9300, 0.0f, 150.0f);
    map().mBullets->add(std::make_unique<TDBullet>(map(), t, e));
    // This refers to the shot owned by mBullets and is valid only as long as the shot is in the
    // list, so it is not read after the landing.
    const TDBullet& flame = *map().mBullets->bullets().front();
    EXPECT_FLOAT_EQ(flame.y, -15.0f);
    for (int i = 0; i < 4; ++i) {
        map().mBullets->update(0.1f);  // rising for half a second
    }
    EXPECT_EQ(flame.phase, TDBullet::kRising);
    // It starts 15 pixels above the tower and climbs 80 in 0.4 seconds.
    EXPECT_FLOAT_EQ(flame.y, -15.0f - 80.0f);
    // This step brings the time to 0.6 seconds, past the half second of rising.
    map().mBullets->update(0.2f);
    EXPECT_EQ(flame.phase, TDBullet::kArcing);
    for (int i = 0; i < 9; ++i) {
        map().mBullets->update(0.1f);  // most of the second-long arc
    }
    EXPECT_EQ(map().mBullets->size(), 1u);
    EXPECT_FLOAT_EQ(e.health, 100.0f);
    for (int i = 0; i < 3; ++i) {
        map().mBullets->update(0.1f);  // lands on the target and hits it
    }
    EXPECT_EQ(map().mBullets->size(), 0u);
    EXPECT_FLOAT_EQ(e.health, 90.0f);
}

TEST_F(TDBulletTest, SellingATowerTakesItsShotsAndItsHoldOnTheTarget) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    TDEnemy& e = enemy(9300, 0.0f, 150.0f);
    // The hold is set up by hand from both sides: the tower's target, and the modifier and state
    // of the enemy. The sale has to undo it, or the enemy would stand held by a tower that no
    // longer exists.
    t.target = &e;
    map().mBullets->add(std::make_unique<TDBullet>(map(), t, e));
    e.addModifier(std::make_unique<HoldModifier>(map(), &t));
    e.state = TDEnemy::kBeamHeld;
    map().sellTower(t);
    EXPECT_EQ(map().mBullets->size(), 0u);
    EXPECT_TRUE(e.modifiers.empty());
    EXPECT_EQ(e.state, TDEnemy::kWalking);
    EXPECT_TRUE(map().mTowers.empty());
}

TEST_F(TDBulletTest, AnEnemyLeavingIsForgottenByShots) {
    TDTower& t = tower(9100, 0.0f, 0.0f);
    TDEnemy& e = enemy(9300, 0.0f, 150.0f);
    auto shot = std::make_unique<TDBullet>(map(), t, e);
    // The enemy is now known to the shot twice, as target and as already hit. Both are plain
    // pointers and would dangle if forgetEnemy cleared only one.
    shot->hitList.push_back(&e);
    map().mBullets->add(std::move(shot));
    map().mBullets->forgetEnemy(&e);
    EXPECT_EQ(map().mBullets->bullets().front()->target, nullptr);
    EXPECT_TRUE(map().mBullets->bullets().front()->hitList.empty());
}

}  // namespace
