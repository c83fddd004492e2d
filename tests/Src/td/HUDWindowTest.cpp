// Screens laid out from layout folders: their frames, hit tests and clicks, and their drawing through the
// real renderer on an off-screen OpenGL device.

#include "td/hud/HUDWindow.h"

#include "Core/File/ImageContainer.h"
#include "Core/Render/BMFont.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "GlDrawFixture.h"
#include "Platform/Audio/TestBackend.h"
#include "ScopedSoundTags.h"
#include "support/AudioLevel.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/SoundTags.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A screen: a backdrop and a star picture (listed out of layer order), two overlapping buttons, one in a
// sub-folder, and two text rectangles, the second "title" replacing the first.
const char* kScreen = R"(<Layers>
  <Layer name="star" x="300" y="40" width="20" height="20" ind="5"/>
  <Layer name="back" x="0" y="0" width="400" height="240" ind="1"/>
  <Layer name="button/b1_ok" x="100" y="150" width="80" height="40" ind="2"/>
  <Layer name="button/more/cancel.png" x="140" y="150" width="80" height="40" ind="3"/>
  <Layer name="text/title" x="0" y="0" width="10" height="10" ind="4"/>
  <Layer name="text/title.2" x="50" y="20" width="300" height="60" ind="6"/>
  <Layer name="text/caption" x="50" y="90" width="300" height="50" ind="7"/>
</Layers>)";

using test::SolidPngBytes;

// dir is declared before cwd, so the folder exists when cwd enters it and cwd is destroyed first
// on the way out. The paths in the constructor go through dir, while the tests' own u"td/screen"
// is relative and needs cwd alive.
struct ScreenFolder {
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd{dir.Path()};
    ScreenFolder() {
        dir.Write("td/screen/layers.xml", kScreen);
        dir.Write("td/screen/back.png", SolidPngBytes(400, 240, 0xFF203050));
        dir.Write("td/screen/star.png", SolidPngBytes(20, 20, 0xFFFFFF00));
        dir.Write("td/screen/button/b1_ok.png", SolidPngBytes(80, 40, 0xFF20C020));
        // The layer is itself named "cancel.png", and the picture's file is the layer name with
        // ".png" added, hence the doubled extension.
        dir.Write("td/screen/button/more/cancel.png.png", SolidPngBytes(80, 40, 0xFFC02020));
    }
};

// Copies each 16-bit character into a char, which keeps names intact only while they are plain
// ASCII.
std::vector<std::string> names(const std::vector<std::unique_ptr<TDFrameEntry>>& frames) {
    std::vector<std::string> out;
    for (const auto& frame : frames) {
        out.emplace_back(frame->name.begin(), frame->name.end());
    }
    return out;
}

TEST(HUDWindowLayoutTest, RootLayersArePicturesInLayerOrderAndFoldersGiveButtonsAndTextRectangles) {
    ScreenFolder folder;
    HUDWindow window(HUDFonts{}, u"td/screen");
    EXPECT_EQ(window.layout, nullptr);
    // The layout lists star before back, but the ind values 5 and 1 put back first.
    EXPECT_EQ(names(window.images), (std::vector<std::string>{"back", "star"}));
    ASSERT_EQ(window.buttons.size(), 2u);
    EXPECT_EQ(window.buttons[0]->name, u"b1_ok");
    EXPECT_EQ(window.buttons[1]->name, u"cancel");
    // Buttons are looked up by the short name alone: the sub-folder "more" and the ".png" ending
    // are both gone, so the longer path finds nothing.
    EXPECT_EQ(window.findButton(u"cancel"), window.buttons[1].get());
    EXPECT_EQ(window.findButton(u"more/cancel"), nullptr);
    ASSERT_EQ(window.textRects.size(), 2u);
    EXPECT_EQ(window.textRects.at(u"title")->x, 50.0f) << "the later layer of a name wins";
    EXPECT_TRUE(window.textRects.at(u"title")->image.IsEmpty());

    // The constructor given a folder leaves layout null once it is done, while a separate
    // loadLayout call leaves it set.
    HUDWindow kept(HUDFonts{});
    kept.loadLayout(u"td/screen");
    EXPECT_NE(kept.layout, nullptr) << "the caller's to delete";
    // A folder that does not exist gives an empty window instead of an error, and a hit test on it
    // answers -1.
    HUDWindow missing(HUDFonts{}, u"td/nothing");
    EXPECT_TRUE(missing.images.empty() && missing.buttons.empty());
    EXPECT_EQ(missing.hitTest(0, 0), -1);
}

TEST(HUDWindowLayoutTest, ShortNames) {
    // The name starts after the last slash or backslash and ends before the last dot, so "y.a.b"
    // keeps "y.a". A dot in first place does not start an ending, which leaves ".hidden" whole,
    // and a path that ends in a slash has an empty name.
    const struct {
        const char16_t* path;
        const char16_t* name;
    } cases[] = {
        {u"button/b1_ok", u"b1_ok"}, {u"button/more/x.png", u"x"}, {u"button\\y.a.b", u"y.a"},
        {u".hidden", u".hidden"},    {u"plain", u"plain"},         {u"button/", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layoutShortName(c.path), c.name);
    }
}

TEST(HUDWindowLayoutTest, HitsCountTheEdgesTheFirstListedButtonWinsAndClicksPassOverHiddenOnes) {
    ScreenFolder folder;
    HUDWindow window(HUDFonts{}, u"td/screen");
    // b1_ok covers x 100 to 180 and cancel x 140 to 220, both y 150 to 190. So (160, 170) and the
    // corner (180, 190) lie in both and go to index 0, (220, 190) is the far corner of cancel
    // alone, and the last three points are each one pixel outside.
    const struct {
        int x, y;
        int hit;
        const char16_t* click;
    } cases[] = {
        {100, 150, 0, u"b1_ok"},  {160, 170, 0, u"b1_ok"},   // overlap: the first listed
        {180, 190, 0, u"b1_ok"},  {220, 190, 1, u"cancel"},  // right and bottom edges are inside
        {221, 170, -1, u""},      {99, 170, -1, u""},        {150, 191, -1, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window.hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(window.onClick(c.x, c.y), c.click) << c.x << "," << c.y;
    }
    window.findButton(u"b1_ok")->visible = false;
    EXPECT_EQ(window.hitTest(120, 160), 0) << "hidden, still hit";
    EXPECT_EQ(window.onClick(120, 160), u"") << "but not clicked";
    // This point lies in both buttons. With b1_ok hidden the click goes on to the next button
    // under it, whereas hitTest stops at the first rectangle, shown or not.
    EXPECT_EQ(window.onClick(160, 160), u"cancel");
    window.offset = {500, 500};
    window.scale = 0.5f;
    EXPECT_EQ(window.onClick(160, 160), u"cancel") << "neither offset nor scale moves the hit area";
}

TEST(HUDWindowLayoutTest, AClickSoundsOnlyWhenItHitsAShownButton) {
    ScreenFolder folder;
    // The sheet gives the tag "simple" to ramp.wav. Both files have to be in place before
    // loadSheet is called below.
    folder.dir.Write("td/data/sound/ramp.wav", test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/audio/ramp.wav"));
    folder.dir.Write("td/sounds_sheet.csv", "simple;ramp.wav\n");
    test::MixedSoundTags sound;
    audio::TestBackend* mix = sound.mix;
    ASSERT_TRUE(sound.tags->loadSheet(vx::SoundTags::kSheetPath));
    HUDWindow window(HUDFonts{}, u"td/screen");
    window.findButton(u"b1_ok")->visible = false;
    EXPECT_EQ(window.onClick(10, 10), u"");
    EXPECT_EQ(window.onClick(110, 160), u"");
    // The silence is measured before the click that succeeds, so any level found here could only
    // come from the miss or the hidden button.
    EXPECT_EQ(test::PeakLevel(mix->Render(200)), 0.f) << "a miss and a hidden button are silent";
    // x 200 is right of b1_ok's edge at 180, so cancel alone is under the click.
    EXPECT_EQ(window.onClick(200, 160), u"cancel");
    EXPECT_GT(test::PeakLevel(mix->Render(600)), 0.f);
}

TEST(HUDWindowLayoutTest, TextsKeepTheOrderTheirNamesWereFirstSetAndPicturesHideByName) {
    ScreenFolder folder;
    HUDWindow window(HUDFonts{}, u"td/screen");
    window.setText(u"title", u"One");
    window.setText(u"nowhere", u"kept");
    window.setText(u"title", u"Two");
    // Three calls leave two entries: the second "title" replaces the text at index 0 and does not
    // move behind "nowhere". A name without a rectangle in the layout is stored all the same.
    ASSERT_EQ(window.texts.size(), 2u);
    EXPECT_EQ(window.texts[0].first, u"title");
    EXPECT_EQ(window.texts[0].second, u"Two");
    window.setLayerVisible(u"star", false);
    // The name belongs to a button, and setLayerVisible reaches pictures only, so the button stays
    // shown.
    window.setLayerVisible(u"b1_ok", false);
    EXPECT_FALSE(window.images[1]->visible);
    EXPECT_TRUE(window.findButton(u"b1_ok")->visible);
}

// Loads the two fonts from the sample's folder and draws windows laid out from a ScreenFolder. The
// change of directory into the sample ends with SetUp, before a test enters its own folder.
class HUDWindowDrawTest : public test::GlDrawFixture<400, 240> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        test::ScopedCurrentDirectory sample(QV_SAMPLE);
        for (auto [font, name] : {std::pair{&mBody, u"main_42_3"}, std::pair{&mCaption, u"main_80"}}) {
            font->Init(base::WString(u"td/data/fonts/") + name);
            // The renderer is set before Load, so the font has its device when it loads.
            font->SetRender(mRender.get());
            ASSERT_EQ(font->Load(), QV_OK);
        }
        // The fonts are members of this fixture, so the handles borrow them without counting
        // references and must not outlive them.
        mFonts = {resource::ResourcePtr::Uncounted(&mBody), resource::ResourcePtr::Uncounted(&mCaption)};
    }

    void TearDown() override {
        // The handles are dropped first, then the fonts are unloaded, and only then does the base
        // fixture tear down the device they were loaded on.
        mFonts = {};
        mBody.UnLoad();
        mCaption.UnLoad();
        GlDrawFixture::TearDown();
    }

    // Clears to opaque black, so a pixel of 0 means that nothing was drawn there.
    std::vector<uint32_t> Frame(HUDWindow& window) {
        return GlDrawFixture::Frame({0, 0, 0, 1}, [&](render::Graphics& g) { window.draw(g); });
    }

    render::BMFont mBody;
    render::BMFont mCaption;
    HUDFonts mFonts;
};

TEST_F(HUDWindowDrawTest, PicturesButtonsAndTextsLandInTheirRectanglesAndHalveAboutTheOrigin) {
    ScreenFolder folder;
    HUDWindow window(mFonts, u"td/screen");
    window.setText(u"title", u"Wave 3");
    const std::vector<uint32_t> full = Frame(window);
    if (const char* path = std::getenv("QV_SCREEN_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, full, path));
    }
    // At leaves out the alpha byte: the file's 0xFF203050 reads back as 0x203050.
    EXPECT_EQ(At(full, 5, 5), 0x203050u);
    EXPECT_EQ(At(full, 310, 50), 0xFFFF00u);
    EXPECT_EQ(At(full, 110, 170), 0x20C020u) << "the first button";
    EXPECT_EQ(At(full, 210, 170), 0xC02020u) << "the second, drawn over the first where they overlap";
    const int title = Bright(full, 50, 20, 350, 80);
    EXPECT_GT(title, 200) << "the title's ink in its rectangle";
    // The bands above and below the title, y 0 to 20 and y 80 to 150, must hold no bright pixel.
    // The caption's rectangle lies in the lower band but has no text set.
    EXPECT_EQ(Bright(full, 0, 0, kWidth, 20) + Bright(full, 0, 80, kWidth, 150), 0);

    window.scale = 0.5f;
    const std::vector<uint32_t> half = Frame(window);
    EXPECT_EQ(At(half, 155, 25), 0xFFFF00u) << "the star at half its distance from the origin";
    // At half scale the backdrop ends at (200, 120), so this point, inside the star before, now
    // shows the clear colour.
    EXPECT_EQ(At(half, 310, 50), 0u);
    // The points sampled at full size are halved: (110, 170) becomes (55, 85), and (210, 170)
    // becomes (105, 85).
    EXPECT_EQ(At(half, 55, 85), 0x20C020u);
    EXPECT_EQ(At(half, 105, 85), 0xC02020u);
    // Half the width and half the height leave about a quarter of the ink. The tolerance is half
    // of that quarter, since smoothed edges do not scale exactly.
    EXPECT_NEAR(Bright(half, 25, 10, 175, 40), title / 4, title / 8) << "the title at half size";
}

TEST_F(HUDWindowDrawTest, ACaptionIsWrittenInTheCaptionFontWhateverTheWindowsFont) {
    ScreenFolder folder;
    HUDWindow window(mFonts, u"td/screen");
    window.setText(u"caption", u"Level");
    // The ink is counted over the whole frame, so what is drawn besides the text has to stay the
    // same from one count to the next.
    window.setLayerVisible(u"back", false);
    const int caption = Bright(Frame(window), 0, 0, kWidth, kHeight);
    // An empty window font changes nothing for the caption: the count must be exactly equal.
    window.setFont({});
    EXPECT_EQ(Bright(Frame(window), 0, 0, kWidth, kHeight), caption);
    window.texts.clear();
    window.setText(u"title", u"Level");
    // The title does use the window's font, which was emptied above and has to be set again. The
    // word is the same as the caption's, so the two counts differ by font alone.
    window.setFont(mFonts.body);
    const int body = Bright(Frame(window), 0, 0, kWidth, kHeight);
    EXPECT_GT(caption, body * 2) << "main_80 is the larger font";
}

}  // namespace
