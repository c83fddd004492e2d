// Tab bars of the level-select and shop screens: where the tabs stand, selection, hover and their layers.

#include "td/hud/TabBar.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/Layer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Font.h"
#include "GlDrawFixture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/LocalStrings.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/TabButton.h"
#include "td/sprites/RenderResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Twin pictures 181 wide (a half of 90 in whole pixels) ending at y 80: the tabs' baseline.
const char* kLayout = R"(<Layers>
  <Layer name="tabs/up_button_ac" x="300" y="20" width="181" height="60" ind="1"/>
  <Layer name="tabs/up_button_in" x="300" y="20" width="181" height="60" ind="2"/>
</Layers>)";

// Works on layer positions and flags alone, without drawing. The layout and the captions are
// written to a temporary folder, which is the current directory during a test, so the relative
// paths resolve there.
class TabBarTest : public testing::Test {
protected:
    void SetUp() override {
        mDir.Write("td/tabs/layers.xml", kLayout);
        mDir.Write("td/strings.csv", "level_tab_0;Normal\nlevel_tab_1;Hard\nlevel_tab_2;Hardcore\n");
        LocalStrings::instance()->load(u"td/strings.csv");
        mLayout = file::FileManager::GetInstance()->OpenImageContainer(u"td/tabs");
        ASSERT_NE(mLayout, nullptr);
    }

    // The new bar attaches its layer to mParent. The caller owns the bar, and dropping it takes
    // that layer out again.
    std::unique_ptr<TabBar> makeBar(std::vector<bool> enabled) {
        return std::make_unique<TabBar>(*mLayout,
                                        std::vector<base::WString>{u"level_tab_0", u"level_tab_1", u"level_tab_2"},
                                        std::move(enabled), mParent);
    }

    static render::Font* font(const char16_t* name) { return board_fonts::get(name).As<render::Font>(); }

    test::TempDir mDir;
    // Has to be declared after mDir, whose path it needs. Members are destroyed in reverse, so the
    // directory is left before the folder goes.
    test::ScopedCurrentDirectory mCwd{mDir.Path()};
    std::unique_ptr<file::ImageContainer> mLayout;
    layer::Layer mParent;
};

TEST_F(TabBarTest, TabsStandOnTheBaselineEvery190PixelsAndADisabledTabKeepsItsPlaceForTheNext) {
    auto bar = makeBar({true, false, true});
    ASSERT_EQ(mParent.GetChildren().size(), 1u);
    EXPECT_EQ(mParent.GetChildren()[0], &bar->barLayer());
    ASSERT_EQ(bar->tabs().size(), 3u);
    // With three enabled tabs the places would be 336, 526 and 716. A disabled tab does not move
    // the position on, so tab 2 shares 526 with tab 1.
    const float xs[] = {336, 526, 526};
    for (size_t i = 0; i < 3; ++i) {
        // The y is the pictures' lower edge, 20 + 60.
        EXPECT_EQ(bar->tabs()[i]->outerLayer().GetPosition(), (math::Point3{xs[i], 80, 0})) << "tab " << i;
    }
    EXPECT_FALSE(bar->tabs()[1]->enabled);
    const TabButton& first = *bar->tabs()[0];
    EXPECT_EQ(first.labelLayer().GetText(), u"Normal");
    // Half of 181 x 60, measured from the picture's corner.
    EXPECT_EQ(first.labelLayer().GetPosition(), (math::Point3{90.5f, 30, 0})) << "the active picture's centre";
    EXPECT_EQ(first.activeLayer().GetPosition(), (math::Point3{}));
    EXPECT_EQ(first.inactiveLayer().GetPosition(), (math::Point3{}));
    // The inner layer shifts the pictures by half their width and their full height. This puts the
    // outer layer's origin at the bottom centre, so scaling the outer layer widens a tab to both
    // sides and lets it grow only upwards.
    const layer::Layer* inner = first.outerLayer().GetChildren().at(0);
    EXPECT_EQ(inner->GetPosition(), (math::Point3{-90.5f, -60, 0})) << "the inactive picture stands on the origin";
    // Later children lie in front, so the caption has to come last to stay readable on either
    // picture.
    EXPECT_EQ(inner->GetChildren(),
              (layer::Layer::Children{&first.inactiveLayer(), &first.activeLayer(), &first.labelLayer()}));

    bar.reset();
    EXPECT_TRUE(mParent.GetChildren().empty());
    const auto open = makeBar({});
    EXPECT_TRUE(open->tabs()[1]->enabled) << "tabs without a flag are enabled";
    // Nothing is disabled now, so the third tab stands at 336 + 2 x 190.
    EXPECT_EQ(open->tabs()[2]->outerLayer().GetPosition().x, 716.0f);
}

TEST_F(TabBarTest, SelectingBringsTheTabToTheFrontWithTheSelectedLookAndEveryOtherTabTheNormalOne) {
    auto bar = makeBar({true, true, true});
    const auto& tabs = bar->tabs();
    EXPECT_TRUE(tabs[0]->selected) << "tab 0 starts selected";
    bar->select(1);
    // The last child is the one in front. The count stays at three, so the tab was moved there and
    // not added a second time.
    EXPECT_EQ(bar->barLayer().GetChildren().back(), &tabs[1]->outerLayer());
    EXPECT_EQ(bar->barLayer().GetChildren().size(), 3u);
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool chosen = i == 1;
        EXPECT_EQ(tabs[i]->selected, chosen) << i;
        EXPECT_EQ(tabs[i]->activeLayer().IsVisible(), chosen) << i;
        EXPECT_EQ(tabs[i]->inactiveLayer().IsVisible(), !chosen) << i;
        EXPECT_EQ(tabs[i]->labelLayer().GetFont(), font(chosen ? board_fonts::kMain42_1 : board_fonts::kMain42_2));
    }
    // Selecting sets the scale at once, but the test looks for it on the layer only after an
    // update.
    EXPECT_EQ(tabs[1]->hoverScale, 1.2f);
    bar->update(0.5f);
    EXPECT_EQ(tabs[1]->outerLayer().GetScale(), (math::Point3{1.2f, 1.2f, 0})) << "the selected tab stays large";

    // Three tabs have the indexes 0 to 2; these two are the nearest values outside. Both must
    // leave the selection and the layer order alone.
    bar->select(3);
    bar->select(-1);
    EXPECT_TRUE(tabs[1]->selected) << "past the last tab: nothing changes";
    EXPECT_EQ(bar->barLayer().GetChildren().back(), &tabs[1]->outerLayer());
}

TEST_F(TabBarTest, HoverIsStrictInsideTheActivePictureAndAClickSelectsTheFirstEnabledTabHit) {
    auto bar = makeBar({true, false, true});
    const TabButton& first = *bar->tabs()[0];
    // The half width of 181 is taken as 90, so x must lie strictly between 246 and 426, and y
    // strictly between 20 and 80. The pairs on either side of each limit fix this to the pixel.
    const struct {
        int x, y;
        bool hit;
    } cases[] = {
        {336, 50, true}, {247, 50, true}, {425, 50, true},  {246, 50, false}, {426, 50, false},
        {336, 21, true}, {336, 79, true}, {336, 20, false}, {336, 80, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first.hoverTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    EXPECT_FALSE(bar->tabs()[1]->hoverTest(526, 50)) << "disabled";
    // Tabs 1 and 2 stand at the same place. The click passes over the disabled tab 1 and reaches
    // tab 2.
    EXPECT_EQ(bar->onClick(526, 50), 2);
    EXPECT_TRUE(bar->tabs()[2]->selected);
    EXPECT_EQ(bar->onClick(10, 10), -1);
    EXPECT_TRUE(bar->tabs()[2]->selected) << "a miss leaves the selection";
    bar->update(0.1f);
    // Tab 0 was selected at the start and therefore large. One update takes it to 1.0 without
    // easing.
    EXPECT_EQ(first.hoverScale, 1.0f) << "no longer selected, back to full size at once";

    bar->onMouseMove(336, 50);
    EXPECT_TRUE(first.hovered);
    EXPECT_FALSE(bar->tabs()[2]->hovered) << "the selected tab takes no hover";
    // Moving the mouse only sets the flag; the pictures and the scale follow in the update.
    // Hovering shows the active picture without selecting the tab, and 0.1 s shrinks it from 1.0
    // to 0.95.
    bar->update(0.1f);
    EXPECT_TRUE(first.activeLayer().IsVisible());
    EXPECT_FALSE(first.inactiveLayer().IsVisible());
    EXPECT_NEAR(first.hoverScale, 0.95f, 1e-6f);
    bar->onMouseMove(10, 10);
    bar->update(0.1f);
    EXPECT_FALSE(first.activeLayer().IsVisible());
    EXPECT_TRUE(first.inactiveLayer().IsVisible());
}

// The same bar drawn by the layer tree: gold active and grey inactive pictures, captions in the board's fonts.
class TabBarDrawTest : public test::GlDrawFixture<900, 100> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        {
            // The current directory is already the temporary one, but the fonts lie in the sample.
            // The inner block ends this switch before the layout is opened by its relative path.
            test::ScopedCurrentDirectory sample(QV_SAMPLE);
            for (const char16_t* name : {board_fonts::kMain42_1, board_fonts::kMain42_2}) {
                // The pointers are held until TearDown, so the fonts stay referenced through the
                // whole test.
                mFonts.push_back(LoadRenderResource<render::BMFont>(name, mRender.get()));
            }
        }
        mDir.Write("td/tabs/layers.xml", kLayout);
        // The folder name appears twice because the layer names themselves begin with "tabs/".
        mDir.Write("td/tabs/tabs/up_button_ac.png", test::SolidPngBytes(181, 60, 0xFFB08020));
        mDir.Write("td/tabs/tabs/up_button_in.png", test::SolidPngBytes(181, 60, 0xFF404850));
        mDir.Write("td/strings.csv", "level_tab_0;Normal\nlevel_tab_1;Hard\nlevel_tab_2;Hardcore\n");
        LocalStrings::instance()->load(u"td/strings.csv");
        mLayout = file::FileManager::GetInstance()->OpenImageContainer(u"td/tabs");
        ASSERT_NE(mLayout, nullptr);
    }

    void TearDown() override {
        // The layout and the fonts are let go while the base fixture's renderer still exists.
        mLayout.reset();
        mFonts.clear();
        GlDrawFixture::TearDown();
    }

    test::TempDir mDir;
    test::ScopedCurrentDirectory mCwd{mDir.Path()};
    std::vector<resource::ResourcePtr> mFonts;
    std::unique_ptr<file::ImageContainer> mLayout;
};

TEST_F(TabBarDrawTest, TheSelectedTabStandsOutLargerAndGoldWithItsCaptionOverEveryTab) {
    // Declared before the bar, so the bar is destroyed first and can still take its layer out of
    // the root.
    layer::Layer root;
    TabBar bar(*mLayout, {u"level_tab_0", u"level_tab_1", u"level_tab_2"}, {true, true, true}, root);
    bar.select(1);
    // Without an update the enlarged scale would not have reached the layers yet.
    bar.update(0.1f);
    const std::vector<uint32_t> pixels =
        Frame({0, 0, 0, 1}, [&](render::Graphics& g) { EXPECT_EQ(root.Draw(&g), QV_OK); });
    // Setting this variable to a path keeps the frame as a picture for viewing; unset, nothing is
    // written.
    if (const char* path = std::getenv("QV_TABS_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, pixels, path));
    }
    // x 260 belongs to tab 0 alone, which spans about 246 to 426, while the enlarged tab 1 begins
    // near 417. Tab 0's top is at y 20, so y 15 is still ground.
    EXPECT_EQ(At(pixels, 260, 75), 0x404850u) << "tab 0 inactive, standing on the baseline";
    EXPECT_EQ(At(pixels, 260, 15), 0u);
    EXPECT_EQ(At(pixels, 435, 75), 0xB08020u) << "tab 1 active";
    // At 1.2 times its height of 60 the tab is 72 tall and its top lies at 80 - 72 = 8, so y 10 is
    // inside it. At normal size it would begin at 20.
    EXPECT_EQ(At(pixels, 435, 10), 0xB08020u) << "and 1.2 times as tall, grown up from the baseline";
    EXPECT_EQ(At(pixels, 435, 85), 0u) << "nothing below the baseline";
    // The enlarged tab overlaps its neighbours by about 9 pixels on each side; their captions must
    // stay visible all the same.
    for (const int x : {336, 526, 716}) {
        EXPECT_GT(Bright(pixels, x - 80, 10, x + 80, 80), 40) << "the caption of the tab at " << x;
    }
}

}  // namespace
