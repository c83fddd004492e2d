/*
 * Tests the beam between a tower and an enemy: its angle, its growth, the number of its links, and
 * what stays of it when the target moves or goes. The simulation tests step a beam by hand with
 * update and read its links. The drawing test loads the effect into the shared ParticleSystem,
 * draws a grown beam into a frame and counts lit pixels in boxes along and beside the line.
 */
#include "Core/Render/ParticleSystem.h"
#include "GlDrawFixture.h"
#include "ProfileFixture.h"
#include "SimulationFixture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDUnitDB.h"
#include "td/sim/TDParticle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using TDBeamParticleTest = test::SimulationFixture;

TEST_F(TDBeamParticleTest, TheBeamPointsAtItsTargetInGameplayDegreesAndItsTransformTurnsTheChainThatWay) {
    const struct {
        float dx;
        float dy;
        float degrees;
    } cases[] = {{0, 50, 0}, {50, 0, 90}, {0, -50, 180}, {-50, 0, 270}, {-40, 40, 315}};
    for (const auto& c : cases) {
        TDEnemy& target = enemy(9300, 200.0f + c.dx, 300.0f + c.dy);
        const TDBeamParticle beam(200.0f, 300.0f, &target, "t_line");
        // The angle counts from straight down (+y) towards the right (+x) and stays within 0 to
        // 360, so the offset (-40, 40) gives 315 and not -45.
        EXPECT_NEAR(beam.angle(), c.degrees, 1e-3f) << c.dx << ", " << c.dy;
        // The emitters' downward axis lies along the beam.
        const math::Point2 axis = beam.transform.GetMatrix().TransformPoint({0.0f, 1.0f});
        const float length = std::hypot(c.dx, c.dy);
        EXPECT_NEAR(axis.x, c.dx / length, 1e-4f);
        EXPECT_NEAR(axis.y, c.dy / length, 1e-4f);
    }
}

TEST_F(TDBeamParticleTest, ABeamGrowsInATenthOfASecondWithItsLastLinkThirtyPixelsBeforeTheTarget) {
    TDEnemy& target = enemy(9300, 100.0f, 145.0f);
    TDBeamParticle beam(100.0f, 100.0f, &target, "t_line");
    ASSERT_EQ(beam.emitterCount(), 2u);
    EXPECT_EQ(beam.linkPosition(1).y, 100.0f);  // not grown yet
    // Half of the tenth of a second is half of the way. The target is 45 pixels off and the last
    // link stops 30 before it, so it travels 15 in all and now stands at 100 + 7.5.
    beam.update(0.05f);
    EXPECT_FLOAT_EQ(beam.linkPosition(1).y, 107.5f);
    beam.update(0.05f);
    // A third step goes past the growing time; progress has to stop at 1, or the link would run on
    // beyond 115.
    beam.update(0.05f);
    EXPECT_FLOAT_EQ(beam.progress, 1.0f);
    EXPECT_FLOAT_EQ(beam.linkPosition(0).y, 100.0f);
    EXPECT_FLOAT_EQ(beam.linkPosition(1).y, 115.0f);
    EXPECT_NEAR(beam.linkPosition(1).x, 100.0f, 1e-4f);
}

TEST_F(TDBeamParticleTest, TheChainGrowsAtOnceAndShrinksOneLinkPerUpdate) {
    TDEnemy& target = enemy(9300, 100.0f, 145.0f);
    TDBeamParticle beam(100.0f, 100.0f, &target, "t_line");
    target.y = 300.0f;  // 200 pixels: 7 links
    beam.update(kStep);
    EXPECT_EQ(beam.emitterCount(), 7u);
    EXPECT_TRUE(beam.isAlive());
    target.y = 145.0f;
    // 45 pixels need 2 links. Five updates bring the chain from 7 down to that, and the sixth
    // shows that it shrinks no further.
    for (size_t expected : {6u, 5u, 4u, 3u, 2u, 2u}) {
        beam.update(kStep);
        EXPECT_EQ(beam.emitterCount(), expected);
    }
    // The target leaves: the beam keeps its last end until the tower stops it.
    beam.forgetEnemy(&target);
    EXPECT_EQ(beam.target, nullptr);
    beam.update(kStep);
    EXPECT_EQ(beam.emitterCount(), 2u);
    EXPECT_FLOAT_EQ(beam.linkPosition(1).y, 115.0f);
    beam.stop();
    EXPECT_FALSE(beam.isAlive());
}

// The sample's beam effect drawn through the real renderer.
class TDBeamDrawTest : public test::GlDrawFixture<240, 160> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        render::ParticleSystem* particles = render::ParticleSystem::GetInstance();
        // The folder is set before Load, which is given only the bare file name.
        particles->SetFolder("td/fx/");
        ASSERT_EQ(particles->Load("fx2.ptc", mRender.get()), QV_OK);
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
    }
    void TearDown() override {
        // The map goes while the atlas images still exist, and the images go before the base
        // fixture tears down.
        mMap.reset();
        render::ParticleSystem::GetInstance()->ReleaseAtlasImages();
        GlDrawFixture::TearDown();
    }

    // Pixels of the box [x0, x1) x [y0, y1) that are not the black ground.
    static int Lit(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
        return Covered(pixels, 0xFF000000u, x0, y0, x1, y1);
    }

    // Declared first, so it is constructed before the members below and destroyed after them.
    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
};

TEST_F(TDBeamDrawTest, TheBeamShinesFromTheMuzzleToTheTargetAndNotBeyond) {
    const TDUnitProto* record = mMap->mUnitDb->find(1);
    ASSERT_NE(record, nullptr);
    TDWaveEntry entry;
    entry.unitId = 1;
    TDEnemy target(*mMap, entry, *record);
    target.x = 180.0f;
    target.y = 80.0f;
    TDBeamParticle beam(30.0f, 80.0f, &target, "t_line");
    ASSERT_EQ(beam.emitterCount(), 5u);
    // Twenty steps are two thirds of a second, well past the growing time, so the last link has
    // reached x = 150, the middle of the third box below.
    for (int i = 0; i < 20; ++i) {
        beam.update(1.0f / 30.0f);
    }
    const std::vector<uint32_t> pixels =
        GlDrawFixture::Frame(math::Point4::FromARGB(0xFF000000), [&](render::Graphics& g) { beam.draw(g); });
    EXPECT_GT(Lit(pixels, 25, 70, 45, 90), 20);    // at the muzzle
    EXPECT_GT(Lit(pixels, 90, 70, 110, 90), 20);   // half way
    EXPECT_GT(Lit(pixels, 140, 70, 160, 90), 20);  // the last link, 30 pixels before the target
    EXPECT_EQ(Lit(pixels, 200, 0, 240, 160), 0);   // nothing past the target
    EXPECT_EQ(Lit(pixels, 0, 0, 240, 40), 0);      // nor off the line
    EXPECT_EQ(Lit(pixels, 0, 120, 240, 160), 0);
}

}  // namespace
