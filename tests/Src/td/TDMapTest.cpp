/*
 * Runs the level controller over small levels written as text and checks what a stretch of play, a
 * restart or a failed start changes and what it must leave alone. The tests build a MapWorld from
 * data(), set fields of its map directly, let world.run pass the given seconds in steps and read
 * the fields back. Towers, enemies, particles and sprites belong to the map, and tests hold plain
 * references to them, which are good until the map deletes the object. The last two tests check
 * that the map's own plain pointers are cleared when that happens.
 */
#include "td/TDMap.h"

#include "MapWorld.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDCrystallSpecial.h"
#include "td/sim/TDParticle.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sprites/TDAnimatedSprite.h"

#include <gtest/gtest.h>

namespace {

using test::MapWorld;

// One tower, one wave and one build spot are enough for the tests here. The tower's ammoid 800
// refers to the row of the ammo table, so the two have to change together. Mode 1 leads to the
// normal levels, mode 3 to the hardcore ones.
MapWorld::Data data(int mode = 1) {
    MapWorld::Data d;
    d.towers = "id;cost;strength;r;speed;cooldown;fps;ammoid\n700;40;5;200;300;1;10;800\n";
    d.ammo = "id\n800\n";
    d.waves = R"(<wave spawn="1" timeout="1000"><u id="1" upgrade="1" y="-65"/></wave>)";
    d.spots = R"(<spot x="200" y="250"><p name="radius_mult" value="1"/></spot>)";
    d.mode = mode;
    return d;
}

TEST(TDMapTest, ABuiltTowerTakesAStepBoughtDuringTheLevelFromTheNextFrame) {
    MapWorld::Data d = data();
    d.upgrades = R"(<upgrades><upgrade id="1"><targets><target id="700"/></targets><steps>
      <step><attributes><a name="strength" value="20"/></attributes></step>
      <step><attributes><a name="strength" value="60"/></attributes></step></steps></upgrade></upgrades>)";
    d.unlocks = "0;0;700\n";
    MapWorld world(d);
    TDTower& tower = *world.map->buildTower(*world.map->mUnitDb->findTower(700), *world.map->buildSpots()[0]);
    PlayerProfile& profile = *world.map->mProfile;
    const struct {
        int bought;
        float bonus;
    } steps[] = {{-1, 0.0f}, {0, 1.0f}, {1, 3.0f}, {-1, 0.0f}};  // ceil of 20 % and 60 % of 5
    // The level bought is an index into the steps, with -1 for none. A step replaces the one
    // before it: 60 % of 5 gives 3, not the 4 that 20 % and 60 % together would. Going back to -1
    // takes the bonus away from the same standing tower.
    for (const auto& step : steps) {
        profile.setUpgradeLevel(1, step.bought);
        world.run(MapWorld::kStep);
        EXPECT_EQ(tower.bonus->strength, step.bonus) << step.bought;
    }
}

// The mode picks the folder, and the route cache lies beside the level file with just the ending
// changed. Hardcore starts with a single point of health where normal has 25.
TEST(TDMapTest, LevelPathsAndHealthFollowTheMode) {
    MapWorld normal(data(1));
    EXPECT_EQ(normal.map->mLevelPath, u"td/levels_normal/level_01_01.xml");
    EXPECT_EQ(normal.map->routeCachePath(), u"td/levels_normal/level_01_01.cache");
    EXPECT_EQ(normal.map->mHealth, 25.0f);
    EXPECT_EQ(normal.map->mScreenState, TDMap::kPlaying);
    EXPECT_EQ(normal.map->mSpeed, 1.0f);
    EXPECT_EQ(normal.map->mPurse->coins, 100);

    MapWorld hardcore(data(3));
    EXPECT_EQ(hardcore.map->mLevelPath, u"td/levels_hardcore/level_01_01.xml");
    EXPECT_EQ(hardcore.map->routeCachePath(), u"td/levels_hardcore/level_01_01.cache");
    EXPECT_EQ(hardcore.map->mHealth, 1.0f);
    EXPECT_EQ(hardcore.map->mMaxHealth, 1.0f);
}

TEST(TDMapTest, RestartResetsTheRunButKeepsTheProfilesGems) {
    MapWorld world(data());
    TDMap& map = *world.map;
    ASSERT_NE(map.buildTower(*map.mUnitDb->find(700), *map.buildSpots()[0]), nullptr);
    map.mPurse->addCrystals(2);
    world.run(0.5f);
    world.spawn(1).applyDamage(1000.0f);
    world.run(0.2f);
    map.mHealth = 7.0f;
    // Without a counted kill the score would be 0 before the restart too, and the check below
    // would prove nothing.
    ASSERT_GT(map.mPurse->killScore, 0);

    map.restartLevel();
    EXPECT_TRUE(map.mTowers.empty());
    EXPECT_EQ(map.mHealth, 25.0f);
    EXPECT_EQ(map.mPurse->coins, 100);
    EXPECT_EQ(map.mPurse->killScore, 0);
    // The count of this run goes back to 0, while the two gems stay in the purse and in the
    // profile.
    EXPECT_EQ(map.mPurse->levelCrystals, 0);
    EXPECT_EQ(map.mPurse->crystals, 2);
    EXPECT_EQ(map.mProfile->getGems(), 2);
    EXPECT_EQ(world.enemyCount(), 0u);
    EXPECT_EQ(map.mScreenState, TDMap::kPlaying);
}

TEST(TDMapTest, SpeedZeroStandsTheLevelStill) {
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& enemy = world.spawn(1, 100.0f);
    world.run(0.2f);
    const float x = enemy.x;
    const float gameTime = world.map->mGameTime;
    world.map->mSpeed = 0.0f;
    world.run(1.0f);
    EXPECT_EQ(enemy.x, x);
    EXPECT_EQ(world.map->mGameTime, gameTime);
    // The step's real length is still recorded at speed 0; just the game time stands.
    EXPECT_FLOAT_EQ(world.map->mLastDt, MapWorld::kStep);
    world.map->mSpeed = 2.0f;
    world.run(0.5f);
    // Half a second at speed 2 is one second of game time, in which the enemy goes about 100. The
    // tolerance takes up the division into steps.
    EXPECT_NEAR(enemy.x - x, 100.0f, 4.0f);
}

TEST(TDMapTest, OnlyThePlayingStateMovesTheLevel) {
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& enemy = world.spawn(1, 100.0f);
    world.run(0.1f);
    const float x = enemy.x;
    // mSpeed is left at 1, so it is the state alone that holds the enemy.
    world.map->mScreenState = TDMap::kPaused;
    world.run(0.5f);
    EXPECT_EQ(enemy.x, x);
}

TEST(TDMapTest, AGemLeftLyingIsCollectedOnItsOwnClock) {
    MapWorld world(data());
    world.map->mDropChanceOverride = 1.0f;  // the gem lies at once, its clock at 1
    world.map->mSpecials.push_back(std::make_unique<TDCrystallSpecial>(*world.map, 300.0f, 300.0f));
    const int gems = world.map->mPurse->crystals;
    world.run(2.6f);  // 1 + 1.5 x 2.6 < 5
    EXPECT_EQ(world.map->mSpecials.front()->state, TDTowerSpecial::kLying);
    // The clock now reaches 1 + 1.5 x 2.7 = 5.05, past the limit of 5, and the gem collects itself
    // without a click. It is still in the list right afterwards, so its state can be read.
    world.run(0.1f);
    ASSERT_FALSE(world.map->mSpecials.empty());
    EXPECT_EQ(world.map->mSpecials.front()->state, TDTowerSpecial::kCollected);
    EXPECT_EQ(world.map->mPurse->crystals, gems + 1);
    EXPECT_EQ(world.map->mProfile->getGems(), gems + 1);
}

TEST(TDMapTest, ALevelThatCannotBeReadIsNotPlayedNorWon) {
    MapWorld world(data());
    // The world was already playing its first level, so the failed start has to leave that state
    // and clear the enemies. The run after it shows that a level without waves is not taken for a
    // finished one.
    world.map->startLevel(0, 3, 1);  // no such file
    EXPECT_EQ(world.map->mScreenState, TDMap::kLevelSelect);
    world.run(0.5f);
    EXPECT_EQ(world.map->mScreenState, TDMap::kLevelSelect);
    EXPECT_EQ(world.enemyCount(), 0u);
}

TEST(TDMapTest, AnEnemyLeavesNoPointerBehind) {
    MapWorld::giveFrames("mob_heal", "", 100);
    MapWorld world(data());
    world.run(0.1f);
    TDEnemy& enemy = world.spawn(1, 100.0f);
    TDMap& map = *world.map;
    // Three plain pointers to one enemy, from the map, a beam and a sprite. None of them owns it,
    // so each has to be cleared when it goes.
    map.mHoverTarget = &enemy;
    auto beam = std::make_unique<TDBeamParticle>(200.0f, 250.0f, &enemy, "t_line");
    TDBeamParticle& shown = *beam;
    map.mParticles.push_back(std::move(beam));
    auto sprite = std::make_unique<TDAnimatedSprite>(u"td/mob_heal");
    sprite->follow = &enemy;
    TDAnimatedSprite& heal = *sprite;
    map.mDecals.push_back(std::move(sprite));

    // The next step deletes the enemy, so the reference must not be used after it. The beam and
    // the sprite outlive that step and can still be read.
    enemy.alive = 0;
    world.run(MapWorld::kStep);
    EXPECT_EQ(map.mHoverTarget, nullptr);
    EXPECT_EQ(shown.target, nullptr);
    EXPECT_EQ(heal.follow, nullptr);
}

TEST(TDMapTest, ATowerForgetsItsBeamWhenTheMapDeletesIt) {
    MapWorld world(data());
    TDMap& map = *world.map;
    TDTower* tower = map.buildTower(*map.mUnitDb->find(700), *map.buildSpots()[0]);
    ASSERT_NE(tower, nullptr);
    auto beam = std::make_unique<TDBeamParticle>(tower->x, tower->y, nullptr, "t_line");
    // The map owns the beam and the tower just points to it. If the map deleted a stopped beam
    // without telling the tower, the tower's next use of it would reach freed memory.
    tower->beam = beam.get();
    map.mParticles.push_back(std::move(beam));
    tower->beam->stop();
    world.run(MapWorld::kStep);
    EXPECT_TRUE(map.mParticles.empty());
    EXPECT_EQ(tower->beam, nullptr);
}

}  // namespace
