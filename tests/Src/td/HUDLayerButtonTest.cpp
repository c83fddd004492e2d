// Buttons that are nodes of the layer tree: their children, strict hit test and hover look.

#include "td/hud/HUDLayerButton.h"

#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/DrawImageParam.h"
#include "td/sprites/TDFrameEntry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TDFrameEntry frameOfSize(float width, float height) {
    TDFrameEntry frame;
    frame.width = width;
    frame.height = height;
    return frame;
}

TEST(HUDLayerButtonTest, PicturesCentredOnTheOriginUnderTheLabelAndDeletedWithTheButton) {
    layer::Layer parent;
    auto button = std::make_unique<HUDLayerButton>(frameOfSize(80, 40), frameOfSize(90, 50), u"Skip");
    parent.AddChild(button.get());
    const auto& children = button->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], &button->normalLayer());
    EXPECT_EQ(children[1], &button->overLayer());
    EXPECT_EQ(children[2], &button->labelLayer());
    EXPECT_EQ(button->normalLayer().GetPosition(), (math::Point3{-40, -20, 0}));
    EXPECT_EQ(button->overLayer().GetPosition(), (math::Point3{-45, -25, 0}));
    const layer::TextLayer& label = button->labelLayer();
    EXPECT_EQ(label.GetText(), u"Skip");
    EXPECT_EQ(label.GetPosition(), (math::Point3{}));
    EXPECT_EQ(label.GetHAlign(), render::ALIGN_CENTER);
    EXPECT_EQ(label.GetVAlign(), render::ALIGN_CENTER);
    EXPECT_EQ(button->hoverScale, 1.0f);
    button.reset();
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST(HUDLayerButtonTest, HitsStrictlyInsideTheNormalPictureWhateverTheScaleAndShowsTheOverPictureWhileHovered) {
    HUDLayerButton button(frameOfSize(80, 40), frameOfSize(120, 60), u"");
    button.SetPosition({200, 100, 0});
    const struct {
        int x, y;
        bool hit;
    } cases[] = {
        {200, 100, true},  {161, 81, true},  {239, 119, true},  {160, 100, false},
        {240, 100, false}, {200, 80, false}, {200, 120, false}, {150, 100, false},
    };
    button.SetScale({0.5f, 0.5f, 0.5f});
    for (const auto& c : cases) {
        EXPECT_EQ(button.hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    EXPECT_TRUE(button.normalLayer().IsVisible());
    EXPECT_FALSE(button.overLayer().IsVisible());
    EXPECT_TRUE(button.onMouseMove(200, 100));
    button.update(0.0f);
    EXPECT_FALSE(button.normalLayer().IsVisible());
    EXPECT_TRUE(button.overLayer().IsVisible());
    EXPECT_FALSE(button.onMouseMove(150, 100)) << "inside the larger over picture, outside the normal one";
    button.update(0.0f);
    EXPECT_TRUE(button.normalLayer().IsVisible());
    button.SetVisible(false);
    EXPECT_FALSE(button.onMouseMove(200, 100));
}

}  // namespace
