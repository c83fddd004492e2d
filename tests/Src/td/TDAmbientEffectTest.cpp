/*
 * Tests the occasional effects of a level's scenery: when they fire, what they leave in the map
 * and where they are placed. An effect draws its waiting times from the map's look sequence, so
 * each test that checks times seeds that sequence and recomputes the expected draws by index.
 * Firing adds an emitter handle to the map, and the tests detect it by watching that list. The
 * later tests drive effects through the map's update and create them from the layers of a level
 * picture written to a temporary folder.
 */
#include "td/sim/TDAmbientEffect.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Math/Random.h"
#include "SimulationFixture.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/sprites/TDLevelArt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TDAmbientEffectTest = test::SimulationFixture;

// The game times at which the effect fired, stepping by dt for the given time.
std::vector<float> firings(TDMap& map, TDAmbientEffect& effect, float seconds, float dt) {
    // A firing is noticed through the growth of the map's list. The map itself is not updated
    // here, so it does not remove finished effects between two looks. Each recorded time is the
    // end of the step in which the effect fired, up to one dt after the exact moment.
    std::vector<float> times;
    size_t shown = map.mEmitterEffects.size();
    for (float t = dt; t <= seconds; t += dt) {
        effect.update(dt);
        if (map.mEmitterEffects.size() != shown) {
            times.push_back(t);
            shown = map.mEmitterEffects.size();
        }
    }
    return times;
}

// Episodes 0 and 1 have a named effect; 2 and -1 stand for the values without one and get an empty
// name, a zero interval and the loop flag.
TEST_F(TDAmbientEffectTest, EachEpisodeHasItsEffectAndAFirstDelayOfThreeToEightSeconds) {
    const struct {
        int episode;
        const char16_t* name;
        float interval;
        bool loop;
    } cases[] = {{0, u"tr1", 30.0f, false}, {1, u"bird", 30.0f, false}, {2, u"", 0.0f, true}, {-1, u"", 0.0f, true}};
    for (const auto& c : cases) {
        map().mEpisode = c.episode;
        // Seeding with 40 makes the effect's first draw number 41, the index used in the expected
        // delay below. Reseeding inside the loop gives each case that same draw.
        map().mLookRandom = math::RandomSequence(40);
        const TDAmbientEffect effect(map(), 10.0f, 20.0f);
        EXPECT_EQ(effect.name, c.name) << c.episode;
        EXPECT_EQ(effect.interval, c.interval) << c.episode;
        EXPECT_EQ(effect.loop, c.loop) << c.episode;
        // A draw from 0 to 1 scaled by 5 and added to 3 gives the range of three to eight seconds.
        EXPECT_FLOAT_EQ(effect.firstDelay, 3.0f + 5.0f * math::Random(41)) << c.episode;
        EXPECT_FALSE(effect.started);
    }
}

TEST_F(TDAmbientEffectTest, TheFirstFiringComesAfterTheDelayAndTheNextOnesAfterRandomWaitsOfTwentyToThirty) {
    map().mEpisode = 1;
    map().mLookRandom = math::RandomSequence(70);
    // The global counter is set to an unrelated value: the expected times below are computed from
    // the look sequence's indices alone.
    math::SetRandomCounter(5);
    TDAmbientEffect effect(map(), 140.0f, 60.0f);
    const float dt = 0.05f;
    const std::vector<float> times = firings(map(), effect, 120.0f, dt);
    // The slowest run fires first at 8 s and then after waits of 30 s, so the fourth firing comes
    // at about 98 s, within the 120 s simulated.
    ASSERT_GE(times.size(), 4u);
    EXPECT_NEAR(times[0], 3.0f + 5.0f * math::Random(71), dt + 1e-3f);
    for (size_t i = 1; i < times.size(); ++i) {
        // Draw 71 went to the first delay, so the wait before firing i uses draw 71 + i. The range
        // is 20 to 30 although the effect's interval field reads 30.
        const float wait = math::RandomRange(20.0f, 30.0f, static_cast<uint32_t>(71 + i));
        // Firings land on step boundaries, so a wait can appear up to one dt longer than drawn;
        // the extra thousandth covers the rounding in the summed times.
        EXPECT_NEAR(times[i] - times[i - 1], wait, dt + 1e-3f) << i;
        EXPECT_GE(times[i] - times[i - 1], 20.0f);
        EXPECT_LE(times[i] - times[i - 1], 30.0f + dt);
    }
    // Every firing is a one-shot "bird" at the layer's place, played out by the map.
    const TDEmitterHandle& last = *map().mEmitterEffects.back();
    EXPECT_EQ(last.name(), "bird");
    EXPECT_EQ(last.x(), 140.0f);
    EXPECT_EQ(last.y(), 60.0f);
    EXPECT_FALSE(last.loops());
}

TEST_F(TDAmbientEffectTest, AnEffectWithoutANameFiresOnceAndThenStaysIdle) {
    // Episode 5 is another one without a named effect.
    map().mEpisode = 5;
    TDAmbientEffect effect(map(), 0.0f, 0.0f);
    // Just past the first delay, so this single update is the firing. It marks the effect as
    // started but adds nothing to the map.
    effect.update(effect.firstDelay + 0.01f);
    EXPECT_TRUE(effect.started);
    effect.update(100.0f);
    effect.update(100.0f);
    // Two hundred more seconds leave the timer at 0, so it no longer counts towards another
    // firing.
    EXPECT_EQ(effect.timer, 0.0f);
    EXPECT_TRUE(map().mEmitterEffects.empty());
}

TEST_F(TDAmbientEffectTest, TheyAdvanceWithTheGameSpeedAndOnlyWhileTheLevelIsPlayed) {
    // The effect is handed to the map, so that the map's update, with its speed and screen state,
    // decides how far it advances.
    map().mAmbientEffects.push_back(std::make_unique<TDAmbientEffect>(map(), 0.0f, 0.0f));
    const TDAmbientEffect& effect = *map().mAmbientEffects.back();
    map().mSpeed = 2.0f;
    for (int i = 0; i < 30; ++i) {
        map().update(kStep);
    }
    // The first delay is at least 3 s, so at 2 s nothing has fired and the timer still shows the
    // plain elapsed time.
    EXPECT_NEAR(effect.timer, 2.0f, 1e-3f);  // one second at double speed
    map().mScreenState = TDMap::kPaused;
    for (int i = 0; i < 30; ++i) {
        map().update(kStep);
    }
    EXPECT_NEAR(effect.timer, 2.0f, 1e-3f);
}

// A level picture folder: a ground picture and, with fx, two effect positions in the "fx" group and one
// in a group below it.
std::unique_ptr<file::ImageContainer> levelPicture(const test::TempDir& root, bool fx) {
    // The layer list alone is written, without image files: the tests need the names and
    // positions, not the pixels.
    std::string layers = R"(<Layers><Layer name="ground" x="-171" y="0" width="1366" height="768" ind="1"/>)";
    if (fx) {
        layers += R"(<Layer name="fx/falls" x="610" y="140" width="10" height="10" ind="2"/>
                     <Layer name="fx/wood" x="120" y="520" width="10" height="10" ind="3"/>
                     <Layer name="fx/deep/nest" x="5" y="5" width="10" height="10" ind="4"/>)";
    }
    root.Write("td/data/level_09/layers.xml", layers + "</Layers>");
    // The container is opened by a path relative to the temporary folder. The switch lasts until
    // this function returns, after which the fixture's sample folder is current again.
    test::ScopedCurrentDirectory cwd{root.Path()};
    return file::FileManager::GetInstance()->OpenImageContainer(u"td/data/level_09");
}

// Three layers have names beginning with fx/, but "fx/deep/nest" lies one group further down and
// is left out. The remaining two keep the order of the file, and each effect takes its layer's x
// and y unchanged.
TEST_F(TDAmbientEffectTest, OneEffectPerLayerDirectlyInTheFxGroupAndNoneWithoutTheGroup) {
    test::TempDir root;
    const std::unique_ptr<file::ImageContainer> with = levelPicture(root, true);
    ASSERT_NE(with, nullptr);
    map().createAmbientEffects(readAmbientPoints(*with));
    ASSERT_EQ(map().mAmbientEffects.size(), 2u);
    EXPECT_EQ(map().mAmbientEffects[0]->x, 610.0f);
    EXPECT_EQ(map().mAmbientEffects[0]->y, 140.0f);
    EXPECT_EQ(map().mAmbientEffects[1]->x, 120.0f);
    EXPECT_EQ(map().mAmbientEffects[1]->y, 520.0f);

    // The next level forgets them; a picture without the group adds none.
    EXPECT_FALSE(map().loadLevel(u"td/levels_normal/no_such_level.xml"));
    // The level file does not exist and loading reports failure, yet the old effects are gone:
    // they are dropped whether or not the new level can be read.
    EXPECT_TRUE(map().mAmbientEffects.empty());
    // A second folder keeps the picture with the fx group out of reach of this case.
    test::TempDir plainRoot;
    const std::unique_ptr<file::ImageContainer> without = levelPicture(plainRoot, false);
    ASSERT_NE(without, nullptr);
    map().createAmbientEffects(readAmbientPoints(*without));
    EXPECT_TRUE(map().mAmbientEffects.empty());
}

}  // namespace
