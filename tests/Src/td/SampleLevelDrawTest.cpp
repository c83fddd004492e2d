// The first level of the sample drawn with towers on its spots and its first waves on the road.

#include "Core/Render/ParticleSystem.h"
#include "GlDrawFixture.h"
#include "ProfileFixture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDBuildSpot.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDWaveProto.h"
#include "td/hud/HUD.h"
#include "td/hud/HUDSpellButton.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#include <utility>

namespace {

// The colour the frame is filled with before the map draws. A pixel that still has it was not
// painted, which is what the checks below rest on.
constexpr uint32_t kGround = 0xFF3C5A32;

// Runs a whole TDMap on the sample's data, with a temporary profiles folder, and reads back the
// frame it draws.
class SampleLevelDrawTest : public test::GlDrawFixture<1024, 768> {
protected:
    // The base sets up the renderer first, because the level is started and later drawn with it;
    // TearDown drops the map before the renderer for the same reason.
    void SetUp() override {
        GlDrawFixture::SetUp();
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
        mMap->startLevel(0, 0, 1);
    }

    void TearDown() override {
        mMap.reset();
        GlDrawFixture::TearDown();
    }

    // Pixels lie row by row, and fractions are cut off: (10.7, 2.0) reads index 2 * 1024 + 10 =
    // 2058. There is no range check, so callers keep the point inside the frame.
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) {
        return pixels[static_cast<size_t>(static_cast<int>(y) * kWidth + static_cast<int>(x))];
    }

    // Members are built in this order and destroyed in reverse: the sample folder is current
    // before the profiles load, and the map, which holds a pointer to the profiles, goes first.
    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
};

TEST_F(SampleLevelDrawTest, TowersStandOnTheirSpotsAndTheWavesWalkTheRoad) {
    ASSERT_EQ(mMap->mScreenState, TDMap::kPlaying);
    // Coins for all the towers below, so that no build is refused for its price.
    mMap->mPurse->addCoins(1000);
    const int towers[] = {10000, 20000, 30000, 40000, 20000, 10000};
    for (size_t i = 0; i < std::size(towers) && i < mMap->buildSpots().size(); ++i) {
        ASSERT_NE(mMap->buildTower(*mMap->mUnitDb->findTower(towers[i]), *mMap->buildSpots()[i]), nullptr);
    }
    // On until shots fly at hurt enemies.
    const auto inBattle = [&] {
        // True once a bullet is in the air and some enemy, not yet dying, has more than 0.5 left
        // on its health bar time.
        return mMap->mBullets->size() > 0 &&
               std::any_of(mMap->mWaves->enemies.begin(), mMap->mWaves->enemies.end(),
                           [](const auto& enemy) { return enemy->healthBarTime > 0.5f && !enemy->isDying(); });
    };
    // At most 900 steps of a thirtieth of a second, 30 seconds of play, ending as soon as the
    // battle is on.
    for (int frame = 0; frame < 30 * 30 && !inBattle(); ++frame) {
        mMap->update(1.0f / 30.0f);
    }
    ASSERT_FALSE(mMap->mWaves->enemies.empty());
    // A wyvern and a dragon over the road, with their shadows.
    const std::pair<int, math::Point2> flyers[] = {{3, {430.0f, 470.0f}}, {10, {820.0f, 330.0f}}};
    for (const auto& [id, at] : flyers) {
        // spawnUnit works from a wave entry, so each flyer gets one of its own in the first wave.
        // It starts at the spawn point and is then put in place by hand, with full fade so that it
        // shows at once.
        TDWaveEntry& entry = mMap->mWaves->waves.front()->appendEntry(id, 1, -65.0f, 7);
        TDEnemy* flyer = mMap->spawnUnit(entry, *mMap->findSpawnPoint());
        ASSERT_NE(flyer, nullptr);
        flyer->x = at.x;
        flyer->y = at.y;
        flyer->fade = 1.0f;
        ASSERT_FALSE(flyer->shadow.IsEmpty()) << id;
    }
    mMap->update(1.0f / 30.0f);
    const std::vector<uint32_t> pixels =
        Frame(math::Point4::FromARGB(kGround), [&](render::Graphics& graphics) { mMap->draw(graphics); });
    // Set QV_LEVEL_PNG to a file path to keep the frame for a look; the checks are the same either
    // way.
    if (const char* path = std::getenv("QV_LEVEL_PNG")) {
        test::WriteFramePng(kWidth, kHeight, pixels, path);
    }
    // Every tower shows just above its spot's centre, every walker just above its feet, every flyer's shadow
    // below it.
    for (const auto& tower : mMap->mTowers) {
        EXPECT_NE(At(pixels, tower->x, tower->y - 12.0f), kGround) << tower->x << ", " << tower->y;
    }
    for (const auto& enemy : mMap->mWaves->enemies) {
        // Enemies within 10 pixels of the left or right edge, or still fading, may have nothing to
        // see at the sampled point and are passed over.
        if (enemy->x > 10.0f && enemy->x < 1014.0f && enemy->fade > 0.9f) {
            // y grows downwards: a flyer at y 330 is sampled at 345, where its shadow falls, a
            // walker at 400 at 390, on its body.
            const float below = enemy->flies() ? 15.0f : -10.0f;
            EXPECT_NE(At(pixels, enemy->x, enemy->y + below), kGround) << enemy->x << ", " << enemy->y;
        }
    }
}

// Draws the same level twice with no update in between, so that the boost flag alone can account
// for the pixels that differ.
TEST_F(SampleLevelDrawTest, ATowerStrengthenedByABoostTowerCarriesItsMarker) {
    mMap->mPurse->addCoins(1000);
    TDTower* tower = mMap->buildTower(*mMap->mUnitDb->findTower(10000), *mMap->buildSpots()[0]);
    ASSERT_NE(tower, nullptr);
    // No update runs in this test to fade the tower in.
    tower->fade = 1.0f;
    const auto draw = [&] {
        return Frame(math::Point4::FromARGB(kGround), [&](render::Graphics& graphics) { mMap->draw(graphics); });
    };
    const std::vector<uint32_t> plain = draw();
    tower->magicBoosted = true;
    const std::vector<uint32_t> boosted = draw();
    int changed = 0;
    // A window of 24 by 24 pixels, from 62 to 39 rows above the tower's foot, just wide enough for
    // the marker.
    for (int y = static_cast<int>(tower->y) - 62; y < static_cast<int>(tower->y) - 38; ++y) {
        for (int x = static_cast<int>(tower->x) - 12; x < static_cast<int>(tower->x) + 12; ++x) {
            changed += At(plain, static_cast<float>(x), static_cast<float>(y)) !=
                               At(boosted, static_cast<float>(x), static_cast<float>(y))
                           ? 1
                           : 0;
        }
    }
    EXPECT_GT(changed, 100);  // the marker, 20 x 23, 50 above the tower's foot
}

// The level's cursor effects ("active" over the armed spell, "active_btn" over the lit speed button) come
// from the effect files; a file without them leaves the level running and drawn without them.
class SampleLevelWithoutCursorEffectsTest : public test::GlDrawFixture<1024, 768> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        // Holds damage_h but neither of the cursor effects.
        static const std::string kEffects = R"(<effects name="other">
  <atlas file="none.png" width="32" height="32"><frame name="dot" x="0" y="0" w="32" h="32"/></atlas>
  <emitter name="damage_h" interval2="500"><stream frame="dot" rate="100" life="100" capacity="64"/></emitter>
</effects>)";
        // A particle system of this file alone.
        delete render::ParticleSystem::GetInstance();
        render::ParticleSystem& particles = *render::ParticleSystem::GetInstance();
        particles.LoadFromMemory({reinterpret_cast<const uint8_t*>(kEffects.data()), kEffects.size()}, mRender.get());
        // Proves that the file was read, so that the absent cursor effects come from its contents
        // and not from a failed load.
        ASSERT_TRUE(particles.HasPrototype("damage_h"));
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
        mMap->startLevel(0, 0, 1);
    }

    // The map goes first, as its effects belong to the particle system. That is deleted too, while
    // the renderer it was loaded with still exists, so the next test starts with a new one.
    void TearDown() override {
        mMap.reset();
        delete render::ParticleSystem::GetInstance();
        GlDrawFixture::TearDown();
    }

    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
};

TEST_F(SampleLevelWithoutCursorEffectsTest, TheLevelRunsAndDrawsWithoutThem) {
    ASSERT_EQ(mMap->mScreenState, TDMap::kPlaying);
    EXPECT_FALSE(mMap->mCursorEffect->hasEmitter());
    EXPECT_FALSE(mMap->mCursorEffectButton->hasEmitter());
    ASSERT_FALSE(mMap->mHud->hudButtons.empty());
    // A spell waits for its target on the fast speed: both effects are updated, placed and drawn.
    mMap->mArmedSpell = mMap->mHud->hudButtons.front().get();
    // Set directly instead of by a click, so the buttons have to be brought in line with it by the
    // call below.
    mMap->mSpeed = 2.0f;
    mMap->updateSpeedButtons();
    std::vector<uint32_t> pixels;
    // Five seconds in steps of a thirtieth; frames 49, 99 and 149 are drawn, and pixels keeps the
    // last of them.
    for (int frame = 0; frame < 150; ++frame) {
        mMap->update(1.0f / 30.0f);
        if (frame % 50 == 49) {
            pixels = Frame(math::Point4::FromARGB(kGround), [&](render::Graphics& graphics) { mMap->draw(graphics); });
        }
    }
    EXPECT_EQ(mMap->mScreenState, TDMap::kPlaying);
    EXPECT_FALSE(mMap->mWaves->enemies.empty());
    // The level picture covers the ground.
    EXPECT_GT(Covered(pixels, kGround, 0, 0, kWidth, kHeight), kWidth * kHeight * 9 / 10);
}

}  // namespace
