/*
 * Plays small levels built by MapWorld and checks when waves start, spawn, finish and pay. Waves
 * run in sets: a wave and those linked to it start together, and the next set waits until the
 * running one is finished. Tests give the waves and, where needed, the unit table as text, advance
 * the map in fixed steps and then read the manager, the purse and the enemies. Long waits are
 * skipped by setting the elapsed time. The remaining tests cover gem drops, the reset, the queries
 * and a level without waves.
 */
#include "td/sim/TDWaveManager.h"

#include "MapWorld.h"
#include "td/sim/TDCrystallSpecial.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDWaveHints.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::MapWorld;

// The wave's own clock at every spawn, in spawn order.
std::vector<float> spawnMoments(MapWorld& world, float seconds) {
    // Meant for levels with one wave, since the time is read from the front wave. It notices a
    // spawn by the enemy count going up, so no enemy may leave during the measured time.
    std::vector<float> moments;
    size_t seen = world.enemyCount();
    for (float t = 0.0f; t < seconds; t += MapWorld::kStep) {
        world.map->update(MapWorld::kStep);
        // A single step can bring several units; the loop records one moment for each of them.
        for (; seen < world.enemyCount(); ++seen) {
            moments.push_back(world.waves().waves.front()->elapsed);
        }
    }
    return moments;
}

TEST(TDWaveManagerTest, EntriesSpawnAtTimeoutPlusScaledOffset) {
    struct Case {
        const char* wave;
        const char* wavesTimeout;
        std::vector<float> expected;
    };
    // A distance of 45 in x is worth one second, multiplied by the scale: x 45 at scale 2 is due
    // at 2 + 2 = 4 s and x 90 at 6 s. A scale of 0 counts as 1, hence 1 + 1 = 2. The common
    // timeout "2.9" adds 2, giving 3.
    const Case cases[] = {
        {R"(<wave timeout="2" scale="2" spawn="1"><u id="1" upgrade="1" x="0"/><u id="1" upgrade="1" x="45"/>
            <u id="1" upgrade="1" x="90"/></wave>)",
         "0",
         {2.0f, 4.0f, 6.0f}},
        {R"(<wave timeout="1" scale="0" spawn="1"><u id="1" upgrade="1" x="45"/></wave>)", "0", {2.0f}},
        // The waves' own timeout adds its whole seconds to every wave.
        {R"(<wave timeout="1" spawn="1"><u id="1" upgrade="1" x="0"/></wave>)", "2.9", {3.0f}},
    };
    for (const Case& c : cases) {
        MapWorld::Data data;
        data.units = "id;health;speed;cost;fps\n1;30;1;10;10\n";
        data.waves = c.wave;
        data.wavesTimeout = c.wavesTimeout;
        MapWorld world(data);
        const std::vector<float> moments = spawnMoments(world, 8.0f);
        ASSERT_EQ(moments.size(), c.expected.size()) << c.wave;
        for (size_t i = 0; i < moments.size(); ++i) {
            // A spawn is seen in the first update that reaches its moment, so it may come up to
            // one step late but not early. The small margin absorbs the error of summing float
            // steps.
            EXPECT_GE(moments[i] + 1e-4f, c.expected[i]) << c.wave;
            EXPECT_LT(moments[i], c.expected[i] + MapWorld::kStep + 1e-4f) << c.wave;
        }
    }
}

TEST(TDWaveManagerTest, LinkedWavesRunTogetherAndTheSetsFollowEachOther) {
    MapWorld::Data data;
    data.waves = R"(<wave spawn="1"><u id="1" upgrade="1"/></wave>
                    <wave spawn="1" linked="0"><u id="1" upgrade="1"/></wave>
                    <wave spawn="1"><u id="1" upgrade="1"/></wave>)";
    MapWorld world(data);
    TDWaveManager& waves = world.waves();
    // Three waves make two sets, because the linked wave belongs to wave 0, the index given in its
    // attribute.
    EXPECT_EQ(waves.getWaveCount(), 2);

    world.map->update(MapWorld::kStep);
    ASSERT_EQ(waves.running.size(), 2u);
    EXPECT_EQ(waves.running[0], waves.waves[0].get());
    EXPECT_EQ(waves.running[1], waves.waves[1].get());
    world.run(0.2f);
    ASSERT_EQ(world.enemyCount(), 2u);
    // The third wave must wait until both enemies of the first set are gone.
    EXPECT_EQ(waves.waves[2]->started, 0);

    world.enemy(0).applyDamage(1000.0f);
    world.enemy(1).applyDamage(1000.0f);
    world.run(0.2f);
    // The set finished; the linked wave is passed over and the third wave runs alone.
    EXPECT_EQ(waves.finishedCount, 1);
    EXPECT_EQ(waves.cursor, 2);
    ASSERT_EQ(waves.running.size(), 1u);
    EXPECT_EQ(waves.running[0], waves.waves[2].get());

    world.firstEnemy().applyDamage(1000.0f);
    world.run(0.2f);
    EXPECT_EQ(waves.finishedCount, 2);
    // With the last set finished the level is won.
    EXPECT_EQ(world.map->mScreenState, TDMap::kWon);
}

TEST(TDWaveManagerTest, WipeAwardNeedsEveryEntryKilledAndIsPaidOnce) {
    MapWorld::Data data;
    // Unit 1 practically stands still and unit 2 reaches the goal at once, which makes one kill
    // and one escape certain. Both cost 0, so the kills leave the purse alone and a difference can
    // only be the award.
    data.units = "id;health;speed;strength;cost;fps\n1;30;0.001;1;0;10\n2;30;100000;1;0;10\n";
    data.waves = R"(<wave spawn="1" wipeAward="20"><u id="1" upgrade="1"/><u id="2" upgrade="1"/></wave>
                    <wave spawn="1" wipeAward="30" timeout="100"><u id="1" upgrade="1"/></wave>)";
    MapWorld world(data);
    world.run(0.2f);  // unit 2 runs to the goal at once
    const int coins = world.map->mPurse->coins;
    world.enemy(0).applyDamage(1000.0f);
    world.run(0.1f);
    EXPECT_EQ(world.map->mPurse->coins, coins);  // one escaped: no award

    world.run(0.2f);  // the second wave starts
    // Read again after the second wave has started, so that this award is measured by itself.
    const int before = world.map->mPurse->coins;
    TDWaveProto& second = *world.waves().waves[1];
    // Jumps to the wave's timeout instead of playing 100 s.
    world.map->mWaves->setElapsed(100.0f);
    world.firstEnemy().applyDamage(1000.0f);
    world.run(0.1f);
    EXPECT_EQ(world.map->mPurse->coins, before + 30);
    // A summon that joins the wiped wave and dies pays nothing more.
    world.spawn(1, 100.0f, 300.0f, &second).applyDamage(1000.0f);
    world.run(0.1f);
    EXPECT_EQ(world.map->mPurse->coins, before + 30);
}

TEST(TDWaveManagerTest, GemsDropByChanceOrOverride) {
    struct Case {
        int dropChance;
        float override;
        int kills;
        size_t expected;
    };
    // The chances 0 and 100 leave nothing to luck. An override of 1 makes each kill drop a gem
    // although the unit's chance is 0, while overrides of 0 and 0.5 leave that chance without
    // drops.
    const Case cases[] = {{100, 0.0f, 3, 3}, {0, 0.0f, 3, 0}, {0, 1.0f, 3, 3}, {0, 0.5f, 3, 0}};
    for (const Case& c : cases) {
        MapWorld::Data data;
        data.units = "id;health;speed;cost;fps;dropChance\n1;30;0.001;0;10;" + std::to_string(c.dropChance) + "\n";
        // The long timeout keeps the wave's own unit away, so the kills are exactly those of the
        // units spawned below.
        data.waves = R"(<wave spawn="1" timeout="100"><u id="1" upgrade="1"/></wave>)";
        MapWorld world(data);
        world.map->mDropChanceOverride = c.override;
        world.run(0.1f);
        for (int i = 0; i < c.kills; ++i) {
            world.spawn(1).applyDamage(1000.0f);
        }
        world.run(0.1f);
        EXPECT_EQ(world.map->mSpecials.size(), c.expected) << c.dropChance << " " << c.override;
    }
}

TEST(TDWaveManagerTest, ResetForgetsUnitsMadeDuringPlay) {
    MapWorld world(MapWorld::Data{});
    world.run(0.2f);
    TDWaveProto& wave = *world.waves().waves.front();
    world.spawn(1);
    // The unit spawned by hand was added to the wave as a second entry. The reset has to drop it
    // and keep the level's own entry, or replays would gather more and more units.
    ASSERT_EQ(wave.entries.size(), 2u);
    world.waves().reset();
    ASSERT_EQ(wave.entries.size(), 1u);
    EXPECT_EQ(wave.entries[0]->spawned, 0);
    EXPECT_EQ(wave.entries[0]->state, -1);
    EXPECT_EQ(wave.started, 0);
    EXPECT_TRUE(world.waves().running.empty());
}

TEST(TDWaveManagerTest, QueriesOverTheRunningSetAndTheEnemies) {
    MapWorld::Data data;
    data.waves = R"(<wave spawn="1" timeout="4"><u id="1" upgrade="1" x="90"/></wave>
                    <wave spawn="1" timeout="3" linked="0"><u id="1" upgrade="1" x="45"/></wave>)";
    MapWorld world(data);
    // Before the first update no wave is running, and the query answers with this very large time
    // instead of an error.
    EXPECT_EQ(world.waves().nextWaveEta(), 10000000.0f);
    world.map->update(MapWorld::kStep);
    // The nearest timeout of the running set counts, 3 rather than 4. The x offsets are left out;
    // with them the first spawns would be due at 6 and 4 s.
    EXPECT_FLOAT_EQ(world.waves().nextWaveEta(), 3.0f);
    EXPECT_FLOAT_EQ(world.map->mWaveHints->deadline, 3.0f);
    EXPECT_EQ(world.map->mWaveHints->hints().size(), 2u);

    // 10 s is past both spawn times, 6 and 4, so one update brings both enemies.
    world.waves().setElapsed(10.0f);
    world.map->update(MapWorld::kStep);
    EXPECT_EQ(world.enemyCount(), 2u);
    // The hints went with the wave time past their deadline.
    EXPECT_FALSE(world.map->mWaveHints->isShown());

    TDEnemy& near = world.enemy(0);
    TDEnemy& far = world.enemy(1);
    near.x = 100.0f;
    near.y = 100.0f;
    far.x = 151.0f;
    far.y = 100.0f;
    // A dying enemy must still be found by the radius query.
    near.state = TDEnemy::kDying;
    std::vector<TDEnemy*> found;
    // The last number measures across the circle: 100 reaches 50 to each side, and the far enemy
    // is 51 away.
    world.waves().enemiesInRadius(100.0f, 100.0f, 100.0f, found);
    EXPECT_EQ(found, std::vector<TDEnemy*>{&near});
    found.clear();
    // Here 52 reaches 26 to each side: one enemy is 25 away and the other exactly 26, so the edge
    // counts as inside.
    world.waves().enemiesInRadius(125.0f, 100.0f, 52.0f, found);
    EXPECT_EQ(found, (std::vector<TDEnemy*>{&near, &far}));
}

TEST(TDWaveManagerTest, AnUnloadedLevelIsNeverWon) {
    MapWorld world(MapWorld::Data{});
    // Without waves there is no unfinished one left, which must not be taken for a victory.
    world.waves().clear();
    world.run(0.5f);
    EXPECT_EQ(world.map->mScreenState, TDMap::kPlaying);
}

}  // namespace
