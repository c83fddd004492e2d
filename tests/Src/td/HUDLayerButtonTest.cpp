// Buttons that are nodes of the layer tree: their children, strict hit test and hover look.

#include "td/hud/HUDLayerButton.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DrawImageParam.h"
#include "GlDrawFixture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/RenderResource.h"
#include "td/sprites/TDFrameEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A frame with a size but no picture, which is enough for positions and hit tests; nothing made
// from it is drawn.
TDFrameEntry frameOfSize(float width, float height) {
    TDFrameEntry frame;
    frame.width = width;
    frame.height = height;
    return frame;
}

// Each picture is shifted by half its own size: 80 x 40 goes to -40,-20 and 90 x 50 to -45,-25.
// Both thus share the button's origin as their centre, and changing from one to the other does not
// move the button.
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
    // Deleting the button must take it out of its parent, or the parent would keep a dangling
    // pointer. The children reference above ends here too.
    button.reset();
    EXPECT_TRUE(parent.GetChildren().empty());
}

// The normal picture covers x 160 to 240 and y 80 to 120 around 200,100, with the borders
// themselves outside. At half scale the visible part would begin at x 180, yet 161 still hits: the
// hit area ignores the scale, so a shrinking button does not slip away from the pointer.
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
    // The move only records the hover and answers it; the pictures change places in the next
    // update, even one of zero seconds.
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

class HUDLayerButtonDrawTest : public test::GlDrawFixture<240, 120> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        {
            // The inner scope makes the sample the current directory just for loading the font.
            // Leaving it returns to the temporary folder, where the relative paths below belong.
            test::ScopedCurrentDirectory sample(QV_SAMPLE);
            mFont = LoadRenderResource<render::BMFont>(board_fonts::kMain42_3, mRender.get());
        }
        mDir.Write("td/skip/layers.xml", R"(<Layers>
  <Layer name="normal" x="0" y="0" width="100" height="50" ind="1"/>
  <Layer name="over" x="0" y="0" width="100" height="50" ind="2"/>
</Layers>)");
        mDir.Write("td/skip/normal.png", test::SolidPngBytes(100, 50, 0xFF206020));
        mDir.Write("td/skip/over.png", test::SolidPngBytes(100, 50, 0xFF802020));
        auto layout = file::FileManager::GetInstance()->OpenImageContainer(u"td/skip");
        ASSERT_NE(layout, nullptr);
        // The frames are made from a layout that is local to this method, and they are used after
        // it has gone.
        mNormal = TDFrameEntry::createFromPsdLayer(*layout, u"normal");
        mOver = TDFrameEntry::createFromPsdLayer(*layout, u"over");
        ASSERT_TRUE(mNormal != nullptr && mOver != nullptr);
    }

    void TearDown() override {
        // Frames and font are released while the renderer they were loaded with still exists, so
        // the base class comes last.
        mNormal.reset();
        mOver.reset();
        mFont = {};
        GlDrawFixture::TearDown();
    }

    // The folder has to be declared before the directory scope that enters it, and is removed
    // after that scope is left.
    test::TempDir mDir;
    test::ScopedCurrentDirectory mCwd{mDir.Path()};
    resource::ResourcePtr mFont;
    std::unique_ptr<TDFrameEntry> mNormal;
    std::unique_ptr<TDFrameEntry> mOver;
};

TEST_F(HUDLayerButtonDrawTest, TheLabelIsCentredOnThePictureWhichTurnsToTheOverPictureAndShrinksWhileHovered) {
    layer::Layer root;
    // Declared after the root, so it is destroyed first and takes itself out of the root's
    // children.
    HUDLayerButton button(*mNormal, *mOver, u"Skip");
    button.SetPosition({120, 60, 0});
    root.AddChild(&button);
    const auto draw = [&](render::Graphics& g) { EXPECT_EQ(root.Draw(&g), QV_OK); };
    const std::vector<uint32_t> normal = Frame({0, 0, 0, 1}, draw);
    // The picture of 100 x 50 covers x 70 to 170 and y 35 to 85, so these two points lie just
    // inside opposite corners and x 68 just outside.
    EXPECT_EQ(At(normal, 72, 37), 0x206020u);
    EXPECT_EQ(At(normal, 168, 83), 0x206020u);
    EXPECT_EQ(At(normal, 68, 60), 0u);
    const int ink = Bright(normal, 70, 35, 170, 85);
    EXPECT_GT(ink, 60) << "the label over the picture";
    EXPECT_EQ(Bright(normal, 0, 0, kWidth, 35) + Bright(normal, 0, 85, kWidth, kHeight), 0);

    button.onMouseMove(120, 60);
    // One second is more than enough to reach the smallest scale, 0.9. The picture then covers x
    // 75 to 165 and y 37.5 to 82.5: 72,37 turns black, 77,40 shows the over picture, and the label
    // loses bright pixels because it shrinks too.
    button.update(1.0f);
    const std::vector<uint32_t> hovered = Frame({0, 0, 0, 1}, draw);
    if (const char* path = std::getenv("QV_LAYER_BUTTON_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, hovered, path));
    }
    EXPECT_EQ(At(hovered, 72, 37), 0u) << "shrunk to 0.9 about its centre";
    EXPECT_EQ(At(hovered, 77, 40), 0x802020u) << "the over picture";
    EXPECT_LT(Bright(hovered, 70, 35, 170, 85), ink);
}

}  // namespace
