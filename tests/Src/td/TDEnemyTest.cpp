/*
 * Drives single enemies on a small test map and checks how they walk, take damage, die, pay out
 * and affect their neighbours. data() joins the unit table, a wave, a tower type and two build
 * spots into a map description, and each test builds its own MapWorld from it. run() moves
 * simulated time on. A killing blow from applyDamage() has its consequences in the steps that
 * follow, so tests run at least one step between such a blow and their checks. Expected numbers
 * derive from the table's rows, so changing one row can upset several tests.
 */
#include "td/sim/TDEnemy.h"

#include "MapWorld.h"
#include "td/sim/TDHitModifiers.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::MapWorld;

// Units of the tests; unit 1 walks 100 px/s on the straight road.
const char* kUnits =
    "id;parent;levelid;health;speed;strength;cost;fps;psd;air;carrier;explodeStr;explodeRadius;raiseDead;r;straight\n"
    "1;;0;30;100;2;10;10;walker;0;0;0;0;0;0;0\n"
    "2;;0;30;100;2;10;10;flyer;1;0;0;0;0;0;0\n"
    "3;;0;30;100;2;10;10;walker;0;1;0;0;0;0;0\n"
    "4;;0;30;0.001;2;10;10;walker;0;0;25;60;0;0;0\n"
    "5;;0;300;10;2;10;10;walker;0;0;0;0;1;120;0\n"
    "6;;0;40;100;2;10;10;walker;0;0;0;0;0;0;0\n"
    "6;6;1;80;50;2;10;10;walker;0;0;0;0;0;0;0\n"
    "7;;0;30;300;2;10;10;walker;0;0;0;0;0;0;1\n"
    "8;;0;40;50;2;10;10;walker;0;0;0;0;0;0;0\n"
    "8;8;1;80;100;2;10;10;walker;0;0;0;0;0;0;0\n"
    "11;;0;10;100;1;1;10;walker;0;0;0;0;0;0;0\n"
    "39;;0;10;100;1;1;10;walker;0;0;0;0;0;0;0\n";

// The default wave holds one unit and a timeout of 1000. Tests that count enemies rely on that
// unit staying out of the count: the necromancer test expects exactly two, itself and the unit it
// raised. Tests that follow a wave's own unit through firstEnemy() pass a wave without the
// timeout.
MapWorld::Data data(
    const std::string& waves = R"(<wave spawn="1" timeout="1000"><u id="1" upgrade="1" y="-65"/></wave>)") {
    MapWorld::Data d;
    d.units = kUnits;
    d.waves = waves;
    d.towers = "id;cost;strength;goldIncome;health;r;cooldown;fps\n500;0;-1;5;20;400;100;10\n";
    // With a range of 400 and a radius factor of 1, towers on both spots reach the kill at (120,
    // 300), which lies about 54 px from the first spot and 58 px from the second.
    d.spots = R"(<spot x="100" y="250"><p name="radius_mult" value="1"/></spot>
                 <spot x="150" y="250"><p name="radius_mult" value="1"/></spot>)";
    return d;
}

TEST(TDEnemyTest, KillAwardAddsTheCostBonusAndTheGoldTowersShare) {
    MapWorld world(data());
    world.run(0.1f);
    const TDUnitProto& gold = *world.map->mUnitDb->find(500);
    ASSERT_NE(world.map->buildTower(gold, *world.map->buildSpots()[0]), nullptr);
    ASSERT_NE(world.map->buildTower(gold, *world.map->buildSpots()[1]), nullptr);
    world.map->mEnemyCostBonus = 0.25f;
    // Read after both towers stand, so that the award alone separates this reading from the last
    // one. The sum there is 3 + 4 + 10 = 17.
    const int coins = world.map->mPurse->coins;
    world.spawn(1, 120.0f, 300.0f).applyDamage(1000.0f);
    world.run(MapWorld::kStep);
    // ceil(0.25 x 10) + round(0.4 x 10) + 10
    EXPECT_EQ(world.map->mPurse->killScore, 17);
    EXPECT_EQ(world.map->mPurse->coins, coins + 17);
}

// At 100 px/s the unit is near x = 200 after 2 s, on the second link after 5.5 s and gone after
// 10.5 s.
TEST(TDEnemyTest, WalksItsRouteAndTakesHealthAtTheGoal) {
    MapWorld world(data(R"(<wave spawn="1"><u id="1" upgrade="1" y="-65"/></wave>)"));
    TDEnemy& enemy = world.firstEnemy();
    world.run(2.0f);
    EXPECT_NEAR(enemy.x, 200.0f, 10.0f);
    EXPECT_NEAR(enemy.y, 300.0f, 0.5f);
    EXPECT_EQ(enemy.routeIndex, 0);
    world.run(3.5f);
    EXPECT_EQ(enemy.routeIndex, 1);
    EXPECT_EQ(enemy.upper, 1.0f);  // from point 2
    // Taken while the enemy still exists: the enemy is removed at the goal, but its wave entry
    // stays and records the outcome.
    TDWaveEntry& entry = enemy.entry;
    world.run(5.0f);
    EXPECT_EQ(world.enemyCount(), 0u);
    EXPECT_EQ(entry.state, 3);
    EXPECT_EQ(world.map->mHealth, 23.0f);
    EXPECT_EQ(world.map->mPurse->escaped, 1);
}

// The route leaves out point 2 and joins points 1 and 3 directly. At 300 px/s the unit covers 300
// px in the first second and has arrived within 3.9 s.
TEST(TDEnemyTest, StraightUnitsHeadForTheGoalAcrossTheMap) {
    MapWorld world(data(R"(<wave spawn="1"><u id="7" upgrade="1"/></wave>)"));
    TDEnemy& enemy = world.firstEnemy();
    EXPECT_EQ(enemy.route, (std::vector<int32_t>{1, 3}));
    world.run(1.0f);
    EXPECT_NEAR(enemy.x, 300.0f, 15.0f);
    world.run(2.9f);
    EXPECT_EQ(world.enemyCount(), 0u);
    EXPECT_EQ(world.map->mHealth, 23.0f);
}

// Both take the speed of the unit's current tier: unit 8 walks 50 px/s, its tier 100 px/s.
TEST(TDEnemyTest, StunHalvesTheWalkWhileHoldStopsItAndItsAnimation) {
    struct Case {
        bool hold;
        int unit;
        int upgrade;
        float distance;
        bool animates;
    };
    // Unit 8 tells the two speed sources apart: half of its tier's 100 px/s gives 50 px in a
    // second, while half of its base row's 50 px/s would give 25, far outside the tolerance of 4.
    for (const Case c : {Case{false, 1, 1, 50.0f, true}, Case{true, 1, 1, 0.0f, false}, Case{false, 8, 2, 50.0f, true},
                         Case{true, 8, 2, 0.0f, false}}) {
        MapWorld world(data());
        // Each level controller starts with fresh sprite groups.
        MapWorld::giveFrames("walker", "walk", 10);
        world.run(0.1f);
        TDEnemy& enemy = world.spawn(c.unit, 0.0f, 300.0f, nullptr, c.upgrade);
        // The unit walks freely first, so the modifier meets one already in motion, and x is
        // measured from that moment.
        world.run(0.5f);
        const float x = enemy.x;
        if (c.hold) {
            enemy.addModifier(std::make_unique<HoldModifier>(*world.map, nullptr));
        } else {
            enemy.addModifier(std::make_unique<StunModifier>(*world.map, nullptr));
        }
        // Half a second: a walk loop of one second cannot come back to where it was.
        const float animTime = enemy.animTime;
        world.run(0.5f);
        EXPECT_EQ(enemy.animTime != animTime, c.animates) << c.unit << (c.hold ? " held" : " stunned");
        // Completes one full second under the modifier, which makes the distance in pixels equal
        // to the speed in px/s.
        world.run(0.5f);
        EXPECT_NEAR(enemy.x - x, c.distance, 4.0f) << c.unit << (c.hold ? " held" : " stunned");
    }
}

// The base row walks 100 px/s and the tier only 50. A hold that mixed the two speeds would leave a
// remainder and move the unit, forwards or backwards, so both its position and its link are
// checked.
TEST(TDEnemyTest, AHeldUnitOfASlowerTierStands) {
    MapWorld world(data(R"(<wave spawn="1" timeout="1000"><u id="6" upgrade="2"/></wave>)"));
    world.run(0.1f);
    TDWaveEntry& entry = world.waves().waves.front()->appendEntry(6, 2, -65.0f, 7);
    TDEnemy& enemy = *world.map->spawnUnit(entry, *world.map->findPoint(1));
    EXPECT_EQ(enemy.getProto().speed, 50.0f);
    EXPECT_FLOAT_EQ(enemy.maxHealth(), 80.0f);
    world.run(0.5f);
    enemy.addModifier(std::make_unique<HoldModifier>(*world.map, nullptr));
    const float x = enemy.x;
    world.run(1.0f);
    EXPECT_EQ(enemy.routeIndex, 0);
    EXPECT_NEAR(enemy.x, x, 2.0f);
}

// The factor climbs by about 1 per second: 1.5 after half a second, then it stops at 2. The runs
// add up to 5.1 s, just past the effect time of 5 s, so the target is back at 1 and the factor has
// begun to sink.
TEST(TDEnemyTest, HasteRisesTowardTwoAndFallsBackAfterFiveSeconds) {
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& enemy = world.spawn(5);
    enemy.speedFactorTarget = 2.0f;
    enemy.speedEffectTime = 5.0f;
    world.run(0.5f);
    EXPECT_NEAR(enemy.speedFactor, 1.5f, 0.05f);
    world.run(1.0f);
    EXPECT_FLOAT_EQ(enemy.speedFactor, 2.0f);
    world.run(3.6f);
    EXPECT_EQ(enemy.speedFactorTarget, 1.0f);
    EXPECT_LT(enemy.speedFactor, 2.0f);
}

// No step runs between the calls and the checks, so applyDamage() itself must make these changes.
// Negative damage is healing and leaves the invisibility time alone.
TEST(TDEnemyTest, AHitEndsInvisibilityAtOnceButHealingDoesNot) {
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& enemy = world.spawn(1);
    enemy.invisibleTime = 2.0f;
    enemy.applyDamage(-1.0f);
    EXPECT_EQ(enemy.invisibleTime, 2.0f);
    enemy.applyDamage(1.0f);
    EXPECT_EQ(enemy.invisibleTime, 0.0f);
    EXPECT_EQ(enemy.alphaTarget, 1.0f);
    EXPECT_EQ(enemy.healthBarTime, 2.5f);
}

TEST(TDEnemyTest, DyingAndDeadUnitsIgnoreDamage) {
    // Death frames give the unit a dying phase that lasts long enough to be tested; a unit without
    // them is removed within a few steps.
    MapWorld::giveFrames("walker", "death", 5);
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& enemy = world.spawn(1);
    enemy.applyDamage(1000.0f);
    world.run(MapWorld::kStep);
    ASSERT_EQ(enemy.state, TDEnemy::kDying);
    const float health = enemy.health;
    // Healing must not bring a dying unit back, so the negative amount has to be ignored just like
    // a hit.
    enemy.applyDamage(-1000.0f);
    EXPECT_EQ(enemy.health, health);
    // Five frames at 10 per second, then the fade.
    world.run(0.55f);
    EXPECT_EQ(enemy.state, TDEnemy::kDead);
    EXPECT_EQ(enemy.fadeSpeed, -1.5f);
    EXPECT_EQ(world.map->mPurse->killScore, 10);  // paid once, at death
}

TEST(TDEnemyTest, AFlyingUnitTurnsAndFallsAsItDies) {
    // Ten frames at 10 per second last one second, so the check after half a second still falls
    // within the dying phase.
    MapWorld::giveFrames("flyer", "death", 10);
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& enemy = world.spawn(2);
    enemy.applyDamage(1000.0f);
    world.run(MapWorld::kStep);
    world.run(0.5f);
    EXPECT_NEAR(enemy.spinAngle, 25.0f, 1.0f);
    EXPECT_NEAR(enemy.fallOffset, 40.0f, 2.0f);
}

// The victim dies 50 px away, inside the necromancer's radius of 120. The count stays at two
// because the raised unit takes the victim's place. Killing the raised unit leaves one, which
// shows that it is not raised a second time.
TEST(TDEnemyTest, ANecromancerRaisesTheDeadButNotTheRaised) {
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& necromancer = world.spawn(5, 300.0f, 300.0f);
    TDEnemy& victim = world.spawn(1, 250.0f, 300.0f);
    victim.applyDamage(1000.0f);
    world.run(MapWorld::kStep * 2);
    ASSERT_EQ(world.enemyCount(), 2u);
    TDEnemy& raised = world.enemy(1);
    EXPECT_EQ(raised.entry.unitId, 39);
    EXPECT_EQ(raised.entry.x, -1.0f);
    EXPECT_EQ(necromancer.state, TDEnemy::kSpecial);
    raised.applyDamage(1000.0f);
    world.run(MapWorld::kStep * 2);
    EXPECT_EQ(world.enemyCount(), 1u);
}

TEST(TDEnemyTest, ACarrierReleasesThreeUnitsAlongItsLink) {
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& carrier = world.spawn(3, 0.0f, 300.0f);
    world.run(1.0f);
    // Saved before the kill, because the carrier is removed during the next steps and must not be
    // read afterwards.
    const float progress = carrier.linkT;
    carrier.applyDamage(1000.0f);
    world.run(MapWorld::kStep * 2);
    ASSERT_EQ(world.enemyCount(), 3u);  // the carrier without death frames has gone
    // The three stand 0.1 apart around the saved progress: 0.1 behind it, on it and 0.1 ahead. The
    // tolerance of 0.05 allows for the steps walked since.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(world.enemy(i).entry.unitId, 11);
        EXPECT_NEAR(world.enemy(i).linkT, progress - 0.1f + 0.1f * static_cast<float>(i), 0.05f);
    }
}

TEST(TDEnemyTest, AnExplosionHurtsTheOthersWithinItsRadius) {
    MapWorld world(data());
    world.run(0.1f);
    // Unit 4 barely moves, so the distances hold: with an explosion radius of 60, the unit 50 px
    // away loses the full 25 and the one 70 px away loses nothing.
    TDEnemy& bomb = world.spawn(4, 300.0f, 300.0f);
    TDEnemy& near = world.spawn(5, 350.0f, 300.0f);
    TDEnemy& far = world.spawn(5, 370.0f, 300.0f);
    bomb.applyDamage(1000.0f);
    world.run(MapWorld::kStep);
    EXPECT_FLOAT_EQ(near.health, near.maxHealth() - 25.0f);
    EXPECT_FLOAT_EQ(far.health, far.maxHealth());
}

// The mode scales the base health of 30 by 0.9, 1 or 1.1. The entry's bonus of 4 then adds half
// its value, unscaled: mode 0 gives 27 + 2 = 29. Scaling the bonus too would give 28.8.
TEST(TDEnemyTest, MaximumHealthFollowsTheDifficulty) {
    for (const auto& [mode, expected] : {std::pair{0, 27.0f}, std::pair{1, 30.0f}, std::pair{2, 33.0f}}) {
        MapWorld::Data d = data();
        d.mode = mode;
        MapWorld world(d);
        world.run(0.1f);
        TDEnemy& enemy = world.spawn(1);
        enemy.entry.bonusHealth = 4;
        EXPECT_FLOAT_EQ(enemy.maxHealth(), expected + 2.0f) << mode;
    }
}

}  // namespace
