/*
 * Casts spells on the fixture's map and advances its bullet list by hand, checking enemy health,
 * modifiers and how long the spell stays. A cast can hurt at once, inside castSpell; later effects
 * need an update of the bullets. Each test therefore checks the state right after the cast and
 * again after stepping.
 */
#include "SimulationFixture.h"

#include "td/data/TDSpellTable.h"
#include "td/sim/TDSpell.h"

#include <cmath>

namespace {

using TDSpellTest = test::SimulationFixture;

// Takes the newest bullet as the spell just cast. The reference must not be used once an update
// has removed that bullet.
TDSpell& castAt(TDMap& map, int protoId, float x, float y) {
    TDSpellInfo info;
    info.protoId = protoId;
    castSpell(map, info, x, y);
    return static_cast<TDSpell&>(*map.mBullets->bullets().back());
}

TEST_F(TDSpellTest, SplashHurtsTheAreaAtOnceAndNewcomersOnceForItsLifetime) {
    TDEnemy& inside = enemy(9300, 550.0f, 300.0f);   // within r / 2 = 100
    TDEnemy& outside = enemy(9300, 650.0f, 300.0f);
    castAt(map(), 9400, 500.0f, 300.0f);  // strength 30, lifetime 3 s
    EXPECT_FLOAT_EQ(inside.health, 70.0f);
    EXPECT_FLOAT_EQ(outside.health, 100.0f);
    for (int i = 0; i < 10; ++i) {
        map().mBullets->update(0.1f);
    }
    EXPECT_FLOAT_EQ(inside.health, 70.0f);  // nobody twice
    // Now 90 from the centre, inside the radius of 100.
    outside.x = 590.0f;
    map().mBullets->update(0.1f);
    map().mBullets->update(0.1f);
    EXPECT_FLOAT_EQ(outside.health, 70.0f);
    // With the 12 earlier steps this makes 3.2 s, past the 3 s lifetime.
    for (int i = 0; i < 20; ++i) {
        map().mBullets->update(0.1f);
    }
    EXPECT_EQ(map().mBullets->size(), 0u);
}

TEST_F(TDSpellTest, ASpellWithoutLifetimeOnlyCasts) {
    TDEnemy& e = enemy(9300, 500.0f, 300.0f);
    castAt(map(), 9401, 500.0f, 300.0f);
    EXPECT_FLOAT_EQ(e.health, 95.0f);
    ASSERT_FALSE(map().mSpriteEffects.empty());
    EXPECT_FALSE(std::isnan(map().mSpriteEffects.back()->speed));
    EXPECT_FLOAT_EQ(map().mSpriteEffects.back()->speed, 1.0f);
    map().mBullets->update(kStep);
    EXPECT_EQ(map().mBullets->size(), 0u);
    EXPECT_FLOAT_EQ(e.health, 95.0f);
}

TEST_F(TDSpellTest, AStunningSpellStunsEachNewcomerWithoutSource) {
    TDEnemy& e = enemy(9300, 500.0f, 300.0f);
    castAt(map(), 9402, 500.0f, 300.0f);  // no splash: the cast itself hurts no one
    EXPECT_FLOAT_EQ(e.health, 100.0f);
    map().mBullets->update(kStep);
    EXPECT_FLOAT_EQ(e.health, 92.0f);
    ASSERT_EQ(e.modifiers.size(), 1u);
    EXPECT_EQ(e.modifiers[0]->source, nullptr);
    map().mBullets->update(kStep);
    EXPECT_EQ(e.modifiers.size(), 1u);
}

}  // namespace
