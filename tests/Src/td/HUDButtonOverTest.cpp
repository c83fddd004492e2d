// Picture-and-label buttons of screen layouts: the spec split, the layers read, hit tests, the press, and
// their drawing through the real renderer on an off-screen OpenGL device.

#include "td/hud/HUDButtonOver.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/BMFont.h"
#include "GlDrawFixture.h"
#include "support/LogCapture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/RenderResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// "b1_ok" placed with a label; "b2_play_x" without one; both b1 and b2 pictures. The pictures' own
// positions do not matter: the button stands where its "pos" says.
const char* kLayout = R"(<Layers>
  <Layer name="button/b1_ok/pos" x="100" y="50" width="80" height="40" ind="1"/>
  <Layer name="button/b1_ok/label" x="90" y="100" width="100" height="30" ind="2"/>
  <Layer name="button/b1_normal" x="0" y="0" width="80" height="40" ind="3"/>
  <Layer name="button/b1_over" x="0" y="0" width="80" height="40" ind="4"/>
  <Layer name="button/b2_play_x/pos" x="10" y="10" width="30" height="20" ind="5"/>
  <Layer name="button/b2_normal" x="0" y="0" width="30" height="20" ind="6"/>
  <Layer name="button/b2_over" x="0" y="0" width="30" height="20" ind="7"/>
</Layers>)";

// A menu folder on disk, opened as a layout. Members go in reverse order: the layout first, then
// the working directory is restored, and the folder is deleted last.
struct ButtonLayout {
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd{dir.Path()};
    std::unique_ptr<file::ImageContainer> layout;

    ButtonLayout() {
        dir.Write("td/menu/layers.xml", kLayout);
        // Only the b1 pictures exist as files. The b2 button can still be built, since its layers
        // are in the layout, but it is not drawn. Green means normal and red means pressed in the
        // drawing test.
        dir.Write("td/menu/button/b1_normal.png", test::SolidPngBytes(80, 40, 0xFF20C020));
        dir.Write("td/menu/button/b1_over.png", test::SolidPngBytes(80, 40, 0xFFC02020));
        layout = file::FileManager::GetInstance()->OpenImageContainer(u"td/menu");
        // A constructor cannot use the ASSERT form, which returns from the function.
        EXPECT_NE(layout, nullptr);
    }
};

// Covers the edges of the split: blanks around the spec are dropped, a spec without an underscore
// is all prefix, and either part may be empty. In "b2_play_x_y" everything after "play" is
// ignored.
TEST(HUDButtonSpecTest, SplitsAtTheFirstUnderscoreAndTheNameEndsAtTheSecond) {
    const struct {
        const char16_t* spec;
        const char16_t* prefix;
        const char16_t* name;
    } cases[] = {
        {u"b1_ok", u"b1", u"ok"},
        {u"ok", u"ok", u""},
        {u"", u"", u""},
        {u"b2_play_x", u"b2", u"play"},
        {u"b2_play_x_y", u"b2", u"play"},
        {u" \tb1_ok\t ", u"b1", u"ok"},
        {u"b1_", u"b1", u""},
        {u"_ok", u"", u"ok"},
    };
    for (const auto& c : cases) {
        const HUDButtonSpec split = splitButtonSpec(c.spec);
        // The spec is narrowed character by character for the message, which works because every
        // case is plain ASCII.
        EXPECT_EQ(split.prefix, c.prefix) << std::string(c.spec, c.spec + std::char_traits<char16_t>::length(c.spec));
        EXPECT_EQ(split.name, c.name);
    }
}

TEST(HUDButtonOverTest, ReadsItsPlaceLabelAndPicturesFromTheLayout) {
    ButtonLayout folder;
    HUDButtonOver ok(*folder.layout, u"b1_ok");
    EXPECT_EQ(ok.name, u"ok");
    EXPECT_TRUE(ok.visible);
    EXPECT_FALSE(ok.pressed());
    EXPECT_FALSE(ok.hovered);
    EXPECT_EQ(ok.hoverScale, 1.0f);
    // Both pictures have their own layers at 0,0, so 100,50 here proves that the "pos" layer
    // decides the place.
    for (const TDFrameEntry* frame : {ok.normalFrame.get(), ok.pressedFrame.get()}) {
        EXPECT_EQ(frame->x, 100.0f);
        EXPECT_EQ(frame->y, 50.0f);
        EXPECT_EQ(frame->width, 80.0f);
        EXPECT_EQ(frame->height, 40.0f);
    }
    // The picture names come from the prefix alone and are kept without the "button/" folder.
    EXPECT_EQ(ok.normalFrame->name, u"b1_normal");
    EXPECT_EQ(ok.pressedFrame->name, u"b1_over");
    EXPECT_TRUE(ok.hasLabel);
    EXPECT_EQ(ok.labelX, 90.0f);
    EXPECT_EQ(ok.labelY, 100.0f);
    EXPECT_EQ(ok.labelWidth, 100.0f);
    EXPECT_EQ(ok.labelHeight, 30.0f);

    // The whole spec finds the "pos" layer, "button/b2_play_x/pos", while the name stops at "play"
    // and the pictures follow from "b2".
    HUDButtonOver play(*folder.layout, u"b2_play_x");
    EXPECT_EQ(play.name, u"play");
    EXPECT_FALSE(play.hasLabel);
    EXPECT_EQ(play.normalFrame->name, u"b2_normal");
    EXPECT_EQ(play.normalFrame->x, 10.0f);
}

TEST(HUDButtonOverTest, WithoutItsPosLayerItIsHiddenNeverHitAndLogged) {
    ButtonLayout folder;
    // The log is shared by the process, so earlier lines are dropped to make sure the match below
    // comes from this button.
    test::CaptureMainLog().Clear();
    HUDButtonOver lost(*folder.layout, u"b1_lost");
    EXPECT_FALSE(lost.visible);
    EXPECT_EQ(lost.name, u"lost");
    const auto& lines = test::CaptureMainLog().text;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("button/b1_lost/pos") != std::string::npos;
    }));
    // The origin is the telling point: since edges count as hits, an empty rectangle at 0,0 would
    // still be hit there if the button were not hidden.
    lost.onMouseDown(0, 0);
    EXPECT_FALSE(lost.hitTest(0, 0));
    EXPECT_FALSE(lost.pressed());
}

TEST(HUDButtonOverTest, HitsIncludeTheEdgesAndFollowTheOffset) {
    ButtonLayout folder;
    HUDButtonOver ok(*folder.layout, u"b1_ok");
    // The button spans 100 to 180 and 50 to 90 with both ends included, so 180 hits and 181
    // misses. An offset moves it only sideways: 30 gives 130 to 210, and -100 gives 0 to 80.
    const struct {
        float offset;
        int x, y;
        bool hit;
    } cases[] = {
        {0, 100, 50, true},  {0, 180, 90, true},   {0, 140, 70, true},   {0, 99, 70, false},
        {0, 181, 70, false}, {0, 140, 49, false},  {0, 140, 91, false},  {30, 130, 50, true},
        {30, 210, 90, true}, {30, 129, 70, false}, {30, 211, 70, false}, {-100, 0, 50, true},
    };
    for (const auto& c : cases) {
        ok.offset = c.offset;
        EXPECT_EQ(ok.hitTest(c.x, c.y), c.hit) << "offset " << c.offset << " at " << c.x << "," << c.y;
    }
    ok.offset = 0;
    // The point was a hit in the table above, so only the visibility can turn it into a miss.
    ok.visible = false;
    EXPECT_FALSE(ok.hitTest(140, 70));
}

TEST(HUDButtonOverTest, APressShowsThePressedPictureUntilTheReleaseWhereverItIs) {
    ButtonLayout folder;
    HUDButtonOver ok(*folder.layout, u"b1_ok");
    ok.onMouseDown(20, 20);
    EXPECT_FALSE(ok.pressed()) << "a press elsewhere";
    ok.onMouseDown(140, 70);
    EXPECT_TRUE(ok.pressed());
    // Compares addresses: the current frame is one of the button's two frames, not a copy.
    EXPECT_EQ(&ok.currentFrame(), ok.pressedFrame.get());
    ok.onMouseMove(500, 500);
    EXPECT_FALSE(ok.hovered);
    EXPECT_TRUE(ok.pressed()) << "dragged off, still down";
    // The release lies far outside the button and must still end the press, or it would stay down
    // after a drag away.
    ok.onMouseUp(500, 500);
    EXPECT_FALSE(ok.pressed());
    EXPECT_EQ(&ok.currentFrame(), ok.normalFrame.get());
    ok.onMouseMove(140, 70);
    EXPECT_TRUE(ok.hovered);
}

class HUDButtonOverDrawTest : public test::GlDrawFixture<256, 160> {
protected:
    void SetUp() override {
        // Must come first: it creates the renderer that the font is loaded through.
        GlDrawFixture::SetUp();
        // Current only until SetUp returns, so the font has to be loaded here, before the test
        // moves into its own folder.
        test::ScopedCurrentDirectory sample(QV_SAMPLE);
        mFont = LoadRenderResource<render::BMFont>(board_fonts::kMain32_1, mRender.get());
        ASSERT_TRUE(mFont.As<render::BMFont>()->IsLoaded());
    }

    void TearDown() override {
        // The font is let go while its renderer still exists; the base tear-down destroys the
        // renderer.
        mFont = {};
        GlDrawFixture::TearDown();
    }

    // Hides the base function of the same name, hence the qualified call. Each frame starts from
    // opaque black, so undrawn pixels read as 0 once At has removed the alpha.
    std::vector<uint32_t> Frame(HUDButtonOver& button) {
        return GlDrawFixture::Frame({0, 0, 0, 1}, [&](render::Graphics& g) { button.draw(g); });
    }

    resource::ResourcePtr mFont;
};

TEST_F(HUDButtonOverDrawTest, ThePictureAndLabelLandInTheirRectanglesScaledPressedAndSlid) {
    ButtonLayout folder;
    HUDButtonOver ok(*folder.layout, u"b1_ok");
    ok.label = u"OK";
    const std::vector<uint32_t> normal = Frame(ok);
    // Writes the frame to a file for viewing when the variable names a path; without it the test
    // runs the same.
    if (const char* path = std::getenv("QV_BUTTON_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, normal, path));
    }
    // The first two points lie just inside opposite corners of the 80 x 40 picture at 100,50, and
    // the third just left of it.
    EXPECT_EQ(At(normal, 101, 51), 0x20C020u);
    EXPECT_EQ(At(normal, 178, 88), 0x20C020u);
    EXPECT_EQ(At(normal, 98, 70), 0u);
    const int ink = Bright(normal, 90, 100, 190, 130);
    EXPECT_GT(ink, 60) << "the label in its rectangle";
    // Outside the label's rows there must be no ink. The picture does not count as ink, because
    // two of its channels are only 0x20.
    EXPECT_EQ(Bright(normal, 0, 0, kWidth, 100) + Bright(normal, 0, 130, kWidth, kHeight), 0);

    ok.hovered = 1;
    ok.update(1.0f);
    ASSERT_EQ(ok.hoverScale, 0.9f);
    const std::vector<uint32_t> hovered = Frame(ok);
    // At 0.9 the picture is 72 x 36 about its centre 140,70, so it covers 104 to 176 and 52 to 88:
    // 101,51 falls outside and 105,53 inside.
    EXPECT_EQ(At(hovered, 101, 51), 0u) << "shrunk about its centre";
    EXPECT_EQ(At(hovered, 105, 53), 0x20C020u);
    EXPECT_LT(Bright(hovered, 90, 100, 190, 130), ink) << "the label shrinks with it";

    // The press must come before the offset: slid by 50 the button begins at 150, and a press at
    // 140 would miss it.
    ok.onMouseDown(140, 70);
    ok.offset = 50;
    const std::vector<uint32_t> pressed = Frame(ok);
    EXPECT_EQ(At(pressed, 140, 70), 0u);
    EXPECT_EQ(At(pressed, 190, 70), 0xC02020u) << "the pressed picture, slid right";
    // The label's rectangle moves by the same 50, from 90 to 190 over to 140 to 240.
    EXPECT_GT(Bright(pressed, 140, 100, 240, 130), 0);
    EXPECT_EQ(Bright(pressed, 0, 100, 135, 130), 0) << "the label slides too";

    ok.label.clear();
    // The picture is still drawn here, so the zero shows that an empty label leaves no ink.
    EXPECT_EQ(Bright(Frame(ok), 0, 0, kWidth, kHeight), 0);
    ok.label = u"OK";
    ok.visible = false;
    const std::vector<uint32_t> hidden = Frame(ok);
    // The alpha is masked out, since the cleared background is opaque and would not compare equal
    // to 0.
    EXPECT_TRUE(std::all_of(hidden.begin(), hidden.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; }));
}

}  // namespace
