/*
 * Runs effects on enemies, towers and the whole map inside a small simulated level. A test makes a
 * ModifierWorld from the tables below, spawns units or builds towers by their ids, and hands an
 * effect either to one enemy or to the map's list of modifiers. Time then passes through
 * world.run, or through direct update calls where the effect is tested by itself. Results are read
 * from health, positions, tower bonuses and the map's lists, so the expected numbers depend on the
 * rows of the tables.
 */
#include "td/sim/TDModifier.h"

#include "MapWorld.h"
#include "td/sim/TDAbilityModifiers.h"
#include "td/sim/TDAreaModifiers.h"
#include "td/sim/TDHitModifiers.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDShamanPortal.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDTowerModifiers.h"

#include <gtest/gtest.h>

namespace {

using test::MapWorld;

// The first line names the columns, and a row's id is what spawn takes. Units 1 and 3 have a speed
// of 0.001, so they practically stay where they are put and their distance to an effect holds
// during a run. Unit 5 refers to ammunition 900, which data() defines, so the two ids must agree.
const char* kUnits =
    "id;health;speed;strength;cost;fps;r;cooldown;regen;healer;summon;invisible;ammoid\n"
    "0;10;50;1;1;10;0;0;0;0;0;0;0\n"
    "1;100;0.001;1;10;10;0;0;0;0;0;0;0\n"
    "2;100;100;1;10;10;0;0;0;0;0;0;0\n"
    "3;100;0.001;1;10;10;0;1;1;0;0;0;0\n"
    "4;100;10;1;10;10;80;1;0;1;0;0;0\n"
    "5;100;10;1;10;10;0;2;0;0;1;0;900\n"
    "6;100;10;1;10;10;0;5;0;0;0;1;0\n";

// Both towers cost 0, so building needs no gold in the purse. The three spots stand 50 apart on
// one line, with spot 1 between the other two.
MapWorld::Data data() {
    MapWorld::Data d;
    d.units = kUnits;
    d.towers =
        "id;cost;strength;r;speed;boostTower;cooldown;fps\n"
        "600;0;-1;400;20;1;1;10\n"
        "601;0;10;100;300;0;1;10\n";
    d.ammo = "id;cooldown;speed;onFire\n900;3;1;summon_fx\n";
    d.waves = R"(<wave spawn="1" timeout="1000"><u id="1" upgrade="1" y="-65"/></wave>)";
    d.spots = R"(<spot x="200" y="200"><p name="radius_mult" value="1"/></spot>
                 <spot x="250" y="200"><p name="radius_mult" value="1"/></spot>
                 <spot x="300" y="200"><p name="radius_mult" value="1"/></spot>)";
    return d;
}

// A started level with one idle unit to act on.
struct ModifierWorld : MapWorld {
    ModifierWorld() : MapWorld(data()) { run(0.1f); }
    // The id must be in the tables and the spot must be free, because the result is dereferenced
    // either way. The check is an EXPECT since an ASSERT cannot be used in a function that returns
    // a value.
    TDTower& build(int id, size_t spot) {
        TDTower* tower = map->buildTower(*map->mUnitDb->find(id), *map->buildSpots().at(spot));
        EXPECT_NE(tower, nullptr);
        return *tower;
    }
};

// Updates the modifier on its own in frames of dt for the given time; returns the number of actions seen
// as health lost by the holder.
int ticks(TDModifier& modifier, TDEnemy& holder, float seconds, float dt) {
    // Two actions within one frame count as one, so dt must be shorter than the interval under
    // test. The sum of float steps is inexact, so 1.0 second in steps of 0.01 can take one frame
    // more than 100.
    int count = 0;
    for (float t = 0.0f; t < seconds; t += dt) {
        const float before = holder.health;
        modifier.update(&holder, dt);
        count += holder.health < before ? 1 : 0;
    }
    return count;
}

TEST(TDModifierTest, PoisonTicksTwiceInItsTwoSeconds) {
    ModifierWorld world;
    TDEnemy& enemy = world.spawn(1);
    DotModifier poison(*world.map, nullptr);
    // Both calls use the same modifier, so its clock runs on: the first second shows one tick, and
    // the next 1.5 seconds show the second tick and the end. Together the two ticks cost 1 health.
    EXPECT_EQ(ticks(poison, enemy, 1.0f, 0.01f), 1);
    EXPECT_EQ(ticks(poison, enemy, 1.5f, 0.01f), 1);
    EXPECT_FALSE(poison.active);
    EXPECT_FLOAT_EQ(enemy.health, 99.0f);
}

TEST(TDModifierTest, HitEffectsFromOneTowerDoNotStack) {
    ModifierWorld world;
    TDEnemy& enemy = world.spawn(1);
    TDTower& a = world.build(601, 0);
    TDTower& b = world.build(601, 1);
    enemy.addModifier(std::make_unique<DotModifier>(*world.map, &a));
    // The poison carries tower a as its source, which blocks another effect from a but not one
    // from b.
    EXPECT_FALSE(enemy.canAddModifier(&a));
    EXPECT_TRUE(enemy.canAddModifier(&b));
    // Abilities count for nobody.
    TDEnemy& regenerating = world.spawn(3);
    // Null must not be compared like a tower: this unit's row sets regen, and a null source is
    // still accepted.
    EXPECT_TRUE(regenerating.canAddModifier(nullptr));
    // A tower that leaves takes its source with it.
    enemy.onTowerRemoved(a);
    // The effect itself stays on the enemy; just its pointer to the leaving tower is cleared, so
    // it cannot refer to a tower that is gone.
    EXPECT_EQ(enemy.modifiers.front()->source, nullptr);
}

TEST(TDModifierTest, BurningGroundHurtsWithinHalfItsRadiusEverySecond) {
    ModifierWorld world;
    // The radius is 64 around x = 100, so the reach is 32: one unit stands 31 away and the other
    // 33.
    TDEnemy& inside = world.spawn(1, 131.0f, 300.0f);
    TDEnemy& outside = world.spawn(1, 133.0f, 300.0f);
    world.map->mMapModifiers.push_back(
        std::make_unique<FireSplashModifier>(*world.map, 100.0f, 300.0f, 64.0f, 1.0f, 10.0f));
    // This runs slightly past the effect's 10 seconds, so it has left the map's list. At 1 damage
    // a second the unit loses 9 or 10, depending on whether the last tick falls before the end.
    world.run(10.2f);
    EXPECT_TRUE(world.map->mMapModifiers.empty());
    EXPECT_GE(inside.health, 90.0f);
    EXPECT_LE(inside.health, 91.0f);
    EXPECT_EQ(outside.health, 100.0f);
}

TEST(TDModifierTest, BoostTowersRaiseTheirNeighboursEveryFrameWithoutGrowth) {
    ModifierWorld world;
    TDTower& neighbour = world.build(601, 1);
    // The booster stands beside the neighbour. Half a second covers many frames, yet the bonus is
    // still 2, so it is worked out anew and not added to itself.
    world.build(600, 0);
    world.run(0.5f);
    EXPECT_FLOAT_EQ(neighbour.bonus->strength, 2.0f);  // 20 % of 10
    EXPECT_TRUE(neighbour.magicBoosted);
    // A second booster on the other side does add up: 2 + 2 = 4 strength, and twice 20 % of the
    // radius 100 gives 40.
    world.build(600, 2);
    world.run(0.5f);
    EXPECT_FLOAT_EQ(neighbour.bonus->strength, 4.0f);
    EXPECT_FLOAT_EQ(neighbour.bonus->r, 40.0f);
}

TEST(TDModifierTest, TeleportHoldsThreeSecondsThenSendsBackToTheStart) {
    ModifierWorld world;
    // Unit 2 is a fast one, so its staying near x = 300 for 2.9 seconds shows the hold. The later
    // limit of 40 leaves room for the steps it walks after its release.
    TDEnemy& enemy = world.spawn(2, 300.0f, 300.0f);
    enemy.addModifier(std::make_unique<HoldAndTeleport>(*world.map, nullptr));
    world.run(2.9f);
    EXPECT_NEAR(enemy.x, 300.0f, 4.0f);
    world.run(0.3f);
    EXPECT_LT(enemy.x, 40.0f);
    EXPECT_EQ(enemy.routeIndex, 0);
    EXPECT_EQ(enemy.state, TDEnemy::kWalking);
}

TEST(TDModifierTest, AUnitKilledWhileHeldForTeleportStaysDead) {
    MapWorld::giveFrames("none", "death", 0);
    ModifierWorld world;
    TDEnemy& enemy = world.spawn(1, 300.0f, 300.0f);
    enemy.addModifier(std::make_unique<HoldAndTeleport>(*world.map, nullptr));
    // The unit dies half a second before the hold ends, and the next run passes that moment, so a
    // teleport at the end would have to act on a dead unit. The score of 10 is its cost, counted
    // once.
    world.run(2.5f);
    enemy.applyDamage(1000.0f);
    world.run(1.5f);
    EXPECT_EQ(world.enemyCount(), 0u);
    EXPECT_EQ(world.map->mPurse->killScore, 10);
}

TEST(TDModifierTest, InvisibilityComesAtOnceAfterTheSpawn) {
    ModifierWorld world;
    TDEnemy& enemy = world.spawn(6);
    // A single frame is enough, although the unit's row has a cooldown of 5.
    world.run(MapWorld::kStep);
    EXPECT_GT(enemy.invisibleTime, 1.9f);
    EXPECT_EQ(enemy.alphaTarget, 0.4f);
}

TEST(TDModifierTest, HealingStopsAtTheMaximum) {
    MapWorld::giveFrames("mob_heal", "", 30);
    ModifierWorld world;
    // This unit is 150 away from the healer, beyond its radius of 80, so its gain comes from its
    // own regeneration. The hurt unit is 30 away and within reach.
    TDEnemy& regenerating = world.spawn(3, 100.0f, 300.0f);
    TDEnemy& healer = world.spawn(4, 250.0f, 300.0f);
    TDEnemy& hurt = world.spawn(1, 280.0f, 300.0f);
    regenerating.health = 85.0f;
    hurt.health = 50.0f;
    world.run(1.1f);
    EXPECT_FLOAT_EQ(regenerating.health, 95.0f);
    EXPECT_FLOAT_EQ(hurt.health, 60.0f);
    EXPECT_EQ(healer.state, TDEnemy::kWalking);  // its special pose ended at once: no frames
    ASSERT_FALSE(world.map->mDecals.empty());
    EXPECT_EQ(world.map->mDecals.back()->follow, &hurt);
    // Another 10 would make 105, so the gain is cut at the maximum of 100.
    world.run(1.0f);
    EXPECT_FLOAT_EQ(regenerating.health, 100.0f);
}

TEST(TDModifierTest, APortalSummonsOnTheShamansRouteForItsLifetime) {
    ModifierWorld world;
    TDEnemy& shaman = world.spawn(5, 200.0f, 300.0f);
    TDWaveProto& wave = *shaman.entry.wave;
    const size_t entries = wave.entries.size();
    world.run(6.0f);
    size_t summoned = 0;
    // Summoned units are appended to the shaman's own wave, so the entries past the old size are
    // the new ones.
    for (size_t i = entries; i < wave.entries.size(); ++i) {
        EXPECT_EQ(wave.entries[i]->unitId, 0);
        EXPECT_EQ(wave.entries[i]->x, -1.0f);
        ++summoned;
    }
    // One portal after two to four seconds, summoning once a second for three seconds.
    EXPECT_GE(summoned, 2u);
    EXPECT_LE(summoned, 6u);
    EXPECT_GT(world.enemyCount(), 1u);
}

TEST(TDModifierTest, TheBoostSpellEndsCleanly) {
    ModifierWorld world;
    TDTower& tower = world.build(601, 1);
    world.map->mMapModifiers.push_back(std::make_unique<TowersBoost>(*world.map, 0.5f, 1.0f));
    world.run(0.5f);
    // The share of 0.5 applied to strength 10 gives 5. The second run takes the time to 1.2
    // seconds, past the spell's length of 1.
    EXPECT_FLOAT_EQ(tower.bonus->strength, 5.0f);
    EXPECT_TRUE(tower.boosted);
    EXPECT_EQ(world.map->mEmitterEffects.size(), 1u);
    world.run(0.7f);
    EXPECT_FALSE(tower.boosted);
    EXPECT_TRUE(world.map->mEmitterEffects.empty());
    EXPECT_FLOAT_EQ(tower.bonus->strength, 0.0f);
}

TEST(TDModifierTest, APoisonAreaPoisonsEachNewcomerOnce) {
    ModifierWorld world;
    TDEnemy& enemy = world.spawn(1, 100.0f, 300.0f);
    world.map->mMapModifiers.push_back(
        std::make_unique<DotModifierArea>(*world.map, 100.0f, 300.0f, 100.0f, 3.0f, 2.0f));
    // The enemy stands at the centre for many frames and still holds one poison, which carries the
    // area's value of 3.
    world.run(0.5f);
    ASSERT_EQ(enemy.modifiers.size(), 1u);
    EXPECT_EQ(enemy.modifiers[0]->value, 3.0f);
}

TEST(TDModifierTest, ABlastHitsEveryoneWithinHalfTheAmmunitionRadiusAtOnce) {
    ModifierWorld world;
    TDEnemy& near = world.spawn(1, 120.0f, 300.0f);
    TDEnemy& far = world.spawn(1, 160.0f, 300.0f);
    // The constructor already deals the damage, before any update. Half of 80 is 40, so the unit
    // 20 away is hit, and the one 60 away is not, though it is inside the full radius.
    BlastModifier blast(*world.map, 100.0f, 300.0f, 80.0f, 7.0f, "boom");
    EXPECT_FLOAT_EQ(near.health, 93.0f);
    EXPECT_FLOAT_EQ(far.health, 100.0f);
    EXPECT_EQ(world.map->mSpriteEffects.size(), 1u);
    blast.update(nullptr, MapWorld::kStep);
    EXPECT_FALSE(blast.active);
}

}  // namespace
