/*
 * Checks how a LayerAnim carries the curves of one AnimLayerData over to a layer::Layer. A test
 * takes the data of a resting layer, replaces the curves it cares about, calls Apply with a time
 * and reads the results back from the layer. The animation is built from pointers to both objects,
 * so the layer and the data have to outlive it. The cases cover which curve reaches which
 * property, when a transform counts as changed, and how out-of-range values are clamped.
 */
#include "Core/Gui/AnimLayerData.h"
#include "Core/Gui/Layer.h"
#include "Core/Gui/LayerAnim.h"
#include "support/AnimWriter.h"

#include <gtest/gtest.h>

namespace {

using animation::AnimLayerData;
using test::Curve;

TEST(LayerAnimTest, AppliesTheCurvesToTheLayer) {
    AnimLayerData data = test::RestingLayer("a");
    // A curve is a list of {time, value} keys. Time 0.5 lies halfway between the two keys here, so
    // x becomes 10 + 0.5 * (20 - 10) = 15, while the one-key curves below hold their value.
    data.motion[AnimLayerData::MOTION_X] = Curve({{0.f, 10.f}, {1.f, 20.f}});
    data.motion[AnimLayerData::MOTION_Y] = Curve({{0.f, -5.f}});
    data.motion[AnimLayerData::MOTION_Z] = Curve({{0.f, 2.f}});
    // Heading, pitch and bank go to rotation y, x and z in that order; three different values make
    // a swapped axis show up.
    data.motion[AnimLayerData::MOTION_HEADING] = Curve({{0.f, 0.1f}});
    data.motion[AnimLayerData::MOTION_PITCH] = Curve({{0.f, 0.2f}});
    data.motion[AnimLayerData::MOTION_BANK] = Curve({{0.f, 0.3f}});
    data.motion[AnimLayerData::MOTION_SCALE_Y] = Curve({{0.f, 2.f}});
    data.motion[AnimLayerData::MOTION_DISSOLVE] = Curve({{0.f, 0.25f}});
    layer::Layer target;
    animation::LayerAnim anim(&target, &data);
    ASSERT_EQ(anim.Apply(0.5f), QV_OK);
    EXPECT_FLOAT_EQ(target.GetPosition().x, 15.f);
    EXPECT_FLOAT_EQ(target.GetPosition().y, -5.f);
    EXPECT_FLOAT_EQ(target.GetPosition().z, 2.f);
    EXPECT_FLOAT_EQ(target.GetRotation().y, 0.1f);
    EXPECT_FLOAT_EQ(target.GetRotation().x, 0.2f);
    EXPECT_FLOAT_EQ(target.GetRotation().z, 0.3f);
    EXPECT_FLOAT_EQ(target.GetScale().x, 1.f);
    EXPECT_FLOAT_EQ(target.GetScale().y, 2.f);
    // Dissolve runs opposite to opacity: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(target.GetOpacity(), 0.75f);
    // Without colour curves the layer's colour and tint stay as they were.
    EXPECT_FALSE(target.IsTinted());
    EXPECT_FLOAT_EQ(target.GetColor().g, 1.f);
}

TEST(LayerAnimTest, OnlyChangesMarkTheLayer) {
    AnimLayerData data = test::RestingLayer("a");
    data.motion[AnimLayerData::MOTION_DISSOLVE] = Curve({{0.f, 1.f}, {1.f, 0.f}});
    data.motion[AnimLayerData::MOTION_X] = Curve({{0.f, 0.f}, {1.f, 10.f}, {2.f, 10.f}});
    layer::Layer target;
    animation::LayerAnim anim(&target, &data);
    ASSERT_EQ(anim.Apply(0.5f), QV_OK);
    EXPECT_TRUE(target.IsTransformDirty());
    // UpdateTransform clears the mark, so the next check sees only what the second Apply did. That
    // call computes x = 5 again, and writing an equal value must not mark the transform.
    target.UpdateTransform();
    ASSERT_FALSE(target.IsTransformDirty());
    ASSERT_EQ(anim.Apply(0.5f), QV_OK);
    EXPECT_FALSE(target.IsTransformDirty());
    // Past 1 only the opacity moves (the dissolve holds at 0, x at 10 from time 1 on).
    ASSERT_EQ(anim.Apply(1.f), QV_OK);
    target.UpdateTransform();
    ASSERT_EQ(anim.Apply(1.5f), QV_OK);
    EXPECT_FALSE(target.IsTransformDirty());
    EXPECT_FLOAT_EQ(target.GetOpacity(), 1.f);
}

TEST(LayerAnimTest, ClampsDissolveAndColourAndTintsTheLayer) {
    const struct {
        float dissolve;
        float red;
        float tint;
        float opacity;
        float expectedRed;
        float expectedTint;
    } cases[] = {
        {1.3f, 1.5f, -0.2f, 0.f, 1.f, 0.f},
        {-0.5f, -1.f, 2.f, 1.f, 0.f, 1.f},
        {0.5f, 0.25f, 0.5f, 0.5f, 0.25f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dissolve);
        AnimLayerData data = test::RestingLayer("a");
        data.motion[AnimLayerData::MOTION_DISSOLVE] = Curve({{0.f, c.dissolve}});
        data.hasColour = true;
        data.colour[AnimLayerData::COLOUR_RED] = Curve({{0.f, c.red}});
        data.colour[AnimLayerData::COLOUR_GREEN] = Curve({{0.f, 0.5f}});
        data.colour[AnimLayerData::COLOUR_TINT] = Curve({{0.f, c.tint}});
        layer::Layer target;
        // The layer starts white with alpha 0.75, so the checks can tell written channels from
        // untouched ones: blue, for which no curve is set here, drops to 0, while alpha keeps its
        // 0.75.
        target.SetColor({1.f, 1.f, 1.f, 0.75f});
        ASSERT_EQ(animation::LayerAnim(&target, &data).Apply(3.f), QV_OK);
        EXPECT_FLOAT_EQ(target.GetOpacity(), c.opacity);
        EXPECT_FLOAT_EQ(target.GetColor().r, c.expectedRed);
        EXPECT_FLOAT_EQ(target.GetColor().g, 0.5f);
        EXPECT_FLOAT_EQ(target.GetColor().b, 0.f);
        EXPECT_FLOAT_EQ(target.GetColor().a, 0.75f);
        EXPECT_FLOAT_EQ(target.GetTintAmount(), c.expectedTint);
        EXPECT_TRUE(target.IsTinted());
    }
}

}  // namespace
