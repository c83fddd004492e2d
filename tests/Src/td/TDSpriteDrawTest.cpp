// The sample's sprites drawn through the real renderer on an off-screen OpenGL device and read back.

#include "GlDrawFixture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/sprites/TDAnimatedSprite.h"
#include "td/sprites/TDAnimation.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using render::Graphics;

constexpr uint32_t kGround = 0xFF334D33;

class TDSpriteDrawTest : public test::GlDrawFixture<320, 200> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        for (const char16_t* root : {u"td/units/t1units", u"td/towers/cannon", u"td/data/ui_parts"}) {
            TDResources::instance()->loadFolder(root);
        }
    }

    std::vector<uint32_t> Frame(const std::function<void(Graphics&)>& draw) {
        return GlDrawFixture::Frame(math::Point4::FromARGB(kGround), draw);
    }

    // Pixels of the box [x0, x1) x [y0, y1) that are not the ground.
    static int Covered(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += pixels[static_cast<size_t>(y * kWidth + x)] != kGround ? 1 : 0;
            }
        }
        return count;
    }

    // A tower frame with its group's base point on (x, y), as the towers stand.
    static void DrawTowerFrame(Graphics& graphics, const TDImageGroup& group, size_t index, float x, float y) {
        TDFrameEntry& frame = *group.frames("")[index];
        const TDFrameEntry& base = *group.frames("base_point")[0];
        frame.transform.Reset();
        frame.transform.Translate(x - base.x + frame.centerX(), y - base.y + frame.centerY());
        frame.drawPlaced(graphics);
    }

    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
};

TEST_F(TDSpriteDrawTest, AUnitStandsOnItsPosition) {
    TDAnimation walk(u"td/goblin", "walk");
    ASSERT_GT(walk.frameCount(), 0u);
    const std::vector<uint32_t> pixels = Frame([&](Graphics& graphics) { walk.draw(graphics, 100.0f, 150.0f, 0.0f); });
    EXPECT_GT(Covered(pixels, 90, 110, 110, 150), 150);  // the body above the feet
    EXPECT_EQ(Covered(pixels, 80, 154, 120, 200), 0);    // nothing below them
    EXPECT_EQ(Covered(pixels, 0, 0, 80, 200), 0);
    EXPECT_EQ(Covered(pixels, 130, 0, kWidth, 200), 0);
}

TEST_F(TDSpriteDrawTest, ATurretTurnsThroughItsRotationFrames) {
    const TDImageGroup& cannon = *TDResources::instance()->findGroup(u"td/cannon_1");
    // Frame f of 32 faces the gameplay angle of step 31 - f: 23 to the right, 7 to the left.
    const std::vector<uint32_t> right = Frame([&](Graphics& g) { DrawTowerFrame(g, cannon, 4 * 23, 160, 180); });
    const std::vector<uint32_t> left = Frame([&](Graphics& g) { DrawTowerFrame(g, cannon, 4 * 7, 160, 180); });
    // The turret sits 34 above the base point; its barrel reaches past the dome on the side it faces.
    const int rightOfRight = Covered(right, 178, 136, 200, 156);
    const int rightOfLeft = Covered(left, 178, 136, 200, 156);
    const int leftOfLeft = Covered(left, 120, 136, 142, 156);
    EXPECT_GT(rightOfRight, 2 * rightOfLeft + 20);
    EXPECT_GT(leftOfLeft, 2 * Covered(right, 120, 136, 142, 156) + 20);
}

TEST_F(TDSpriteDrawTest, AMapSpriteShowsAroundItsPointAndFadesAtItsEnd) {
    TDAnimatedSprite heal(u"td/mob_heal");
    heal.x = 160.0f;
    heal.y = 150.0f;
    heal.update(0.1f);
    const std::vector<uint32_t> shown = Frame([&](Graphics& graphics) { heal.draw(graphics); });
    const int whole = Covered(shown, 130, 80, 190, 160);
    EXPECT_GT(whole, 40);
    EXPECT_EQ(Covered(shown, 0, 0, 120, 200), 0);
    while (heal.time < 0.35f) {
        heal.update(0.02f);
    }
    const std::vector<uint32_t> fading = Frame([&](Graphics& graphics) { heal.draw(graphics); });
    // Fainter: the pixels it covers lie closer to the ground colour.
    int brighter = 0;
    for (size_t i = 0; i < fading.size(); ++i) {
        brighter += ((fading[i] >> 8) & 0xFF) > 0x90 ? 1 : 0;
    }
    int before = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        before += ((shown[i] >> 8) & 0xFF) > 0x90 ? 1 : 0;
    }
    EXPECT_LT(brighter, before);
}

}  // namespace
