// Attributed text: how a line splits into runs and pictures, and where it lands when drawn through the real
// renderer on an off-screen OpenGL device.

#include "Core/Render/BMFont.h"
#include "GlDrawFixture.h"
#include "support/PngImage.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/hud/AttributedText.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture chunk shows as "[w]" with its width, a text run as its text in quotes.
std::string Describe(const AttributedText& text) {
    // Walks the chunks in order and tells them apart by dynamic type. Text is narrowed character
    // by character, which suits the ASCII used here, and picture widths are cut to whole numbers.
    std::string out;
    for (const auto& chunk : text.chunks) {
        if (const auto* run = dynamic_cast<const AttributedStringChunk*>(chunk.get())) {
            out += "'" + std::string(run->text.begin(), run->text.end()) + "'";
        } else if (const auto* picture = dynamic_cast<const AttributedImageChunk*>(chunk.get())) {
            out += "[" + std::to_string(static_cast<int>(picture->width)) + "]";
        }
    }
    return out;
}

// Checks how text is split and measured, without looking at pixels. The two pictures have
// different widths, 20 and 14, so a description shows which one was used.
class AttributedTextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        // The font path is relative to the sample directory. This object is local, so it covers
        // the font loading and goes away at the end of SetUp.
        test::ScopedCurrentDirectory sample(QV_SAMPLE);
        mFont.Init(u"td/data/fonts/main_32_2");
        mFont.SetRender(&mRecording.Render());
        ASSERT_EQ(mFont.Load(), QV_OK);
        mCoin = test::ImageOf(mRecording.Render(), 20, 18, std::vector<uint32_t>(20 * 18, 0xFFFFD700));
        mGem = test::ImageOf(mRecording.Render(), 14, 16, std::vector<uint32_t>(14 * 16, 0xFF30E060));
        mText.font = resource::ResourcePtr::Uncounted(&mFont);
        // The text is given the pictures' addresses, so they are fixture members that last as long
        // as the test.
        mText.registerImage(u'$', &mCoin);
        mText.registerImage(u'#', &mGem);
    }

    float Measure(const base::WString& run) {
        float width = 0;
        // The font reports the width through the pointer. The parameter object is not kept, and
        // the value is read straight after this statement.
        mFont.CreateTextParam(run)->mOutWidth = &width;
        return width;
    }

    // Members are destroyed in reverse order, so the renderer, declared first, outlives the font
    // and the pictures made with it.
    test::RecordingRender mRecording;
    render::BMFont mFont;
    render::Image mCoin;
    render::Image mGem;
    AttributedText mText;
};

TEST_F(AttributedTextLayoutTest, RegisteredCharactersBecomePicturesAndATextRunAlwaysEnds) {
    // A picture at the start or next to another gets no empty run before it, but the line closes
    // with a run even when that is empty: "120$" ends in ''. Empty text still gives one chunk.
    const struct {
        const char16_t* text;
        const char* chunks;
    } cases[] = {
        {u"120", "'120'"},
        {u"$120", "[20]'120'"},
        {u"120$", "'120'[20]''"},
        {u"$#5", "[20][14]'5'"},
        {u"#$", "[14][20]''"},
        {u"Buy $5 or #2", "'Buy '[20]'5 or '[14]'2'"},
        {u"", "''"},
    };
    for (const auto& c : cases) {
        mText.text = c.text;
        // One object serves all the cases, so each build has to replace the chunks of the one
        // before.
        mText.build();
        EXPECT_EQ(Describe(mText), c.chunks) << std::string(mText.text.begin(), mText.text.end());
    }
}

TEST_F(AttributedTextLayoutTest, RunsAreAsWideAsTheFontDrawsThem) {
    mText.text = u"Buy $15 or #2";
    mText.build();
    // The chunks are 'Buy ', the coin, '15 or ', the gem and '2', so indices 0 and 2 below are
    // text runs.
    ASSERT_EQ(mText.chunks.size(), 5u);
    EXPECT_FLOAT_EQ(mText.chunks[0]->width, Measure(u"Buy "));
    // Guards against a font that measures nothing, where both sides of the comparison above would
    // be zero.
    EXPECT_GT(mText.chunks[0]->width, 20.f);
    EXPECT_FLOAT_EQ(mText.chunks[2]->width, Measure(u"15 or "));
    EXPECT_FLOAT_EQ(mText.totalWidth(), Measure(u"Buy ") + 20 + Measure(u"15 or ") + 14 + Measure(u"2"));

    // With no font set, building still makes the run, but its width is 0.
    AttributedText fontless;
    fontless.text = u"12";
    fontless.build();
    ASSERT_EQ(fontless.chunks.size(), 1u);
    EXPECT_EQ(fontless.chunks[0]->width, 0.f);
}

TEST_F(AttributedTextLayoutTest, ARegistrationCountsFromTheNextBuildAndALaterOneReplacesIt) {
    mText.text = u"5@";
    mText.build();
    // An unregistered character is ordinary text.
    EXPECT_EQ(Describe(mText), "'5@'");
    mText.registerImage(u'@', &mCoin);
    // Registering a picture leaves the existing chunks alone; the split changes at the next build.
    EXPECT_EQ(Describe(mText), "'5@'");
    mText.build();
    EXPECT_EQ(Describe(mText), "'5'[20]''");
    mText.registerImage(u'@', &mGem);
    mText.build();
    EXPECT_EQ(Describe(mText), "'5'[14]''");
}

class AttributedTextDrawTest : public test::GlDrawFixture<480, 200> {
protected:
    void SetUp() override {
        // The base must go first, because the font is given mRender just below.
        GlDrawFixture::SetUp();
        TDResources::instance()->loadFolder(u"td/data/ui_parts");
        mFont.Init(u"td/data/fonts/main_32_2");
        mFont.SetRender(mRender.get());
        ASSERT_EQ(mFont.Load(), QV_OK);
        // The pictures come from the loaded UI frames. The text and mCoin point into those entries
        // and do not copy them, so the entries must stay loaded while the label is drawn.
        const TDFrameEntry* coin = TDResources::instance()->findFrame(u"td/ui", u"ui/context_money", "");
        const TDFrameEntry* gem = TDResources::instance()->findFrame(u"td/ui", u"ui/context_gem", "");
        ASSERT_TRUE(coin != nullptr && gem != nullptr);
        ASSERT_FALSE(coin->image.IsEmpty());
        mCoin = &coin->image;
        mText.font = resource::ResourcePtr::Uncounted(&mFont);
        mText.registerImage(u'$', mCoin);
        mText.registerImage(u'#', &gem->image);
    }

    void TearDown() override {
        // Undoes SetUp in reverse: the text lets go of the font before it is unloaded, and the
        // font is unloaded before the base fixture is torn down.
        mText.font = {};
        mFont.UnLoad();
        GlDrawFixture::TearDown();
    }

    std::vector<uint32_t> Frame(const std::function<void(render::Graphics&)>& draw) {
        // Clears to opaque black, which LitBox relies on to tell drawn pixels from the background.
        return GlDrawFixture::Frame({0, 0, 0, 1}, draw);
    }

    // The lit columns' and rows' extent: left, right, top, bottom (inclusive); all -1 when nothing is lit.
    static std::vector<int> LitBox(const std::vector<uint32_t>& pixels) {
        // Starts inside out, so the first lit pixel sets all four edges. If the right edge is
        // still -1 at the end, nothing was lit.
        std::vector<int> box{kWidth, -1, kHeight, -1};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The mask drops the alpha byte; with it, opaque black, 0xFF000000, would count as
                // lit. The threshold leaves out very dark pixels such as faint glyph edges.
                if ((pixels[static_cast<size_t>(y * kWidth + x)] & 0xFFFFFF) > 0x202020) {
                    box = {std::min(box[0], x), std::max(box[1], x), std::min(box[2], y), std::max(box[3], y)};
                }
            }
        }
        return box[1] < 0 ? std::vector<int>{-1, -1, -1, -1} : box;
    }

    static math::Transform2D Placed(float scale, float x, float y) {
        math::Transform2D transform;
        // Scaling comes before the move so that (x, y) stays the label's origin at every scale.
        transform.Scale(scale, scale);
        transform.Translate(x, y);
        return transform;
    }

    // Declared first and kept as a member, so the relative paths used in SetUp resolve and the
    // directory holds for the whole test.
    test::ScopedCurrentDirectory mSample{QV_SAMPLE};
    render::BMFont mFont;
    const render::Image* mCoin = nullptr;
    AttributedText mText;
};

// The label's ink lies centred on the origin at every scale: a leading picture starts the line exactly and
// the runs after it keep their scaled places, without gaps or overlaps.
TEST_F(AttributedTextDrawTest, ALabelIsCentredOnItsOriginAtEveryScale) {
    mText.text = u"$150";
    mText.build();
    const float total = mText.totalWidth();
    // Makes sure the label has a real width, since an empty one would be centred trivially.
    ASSERT_GT(total, 40.f);
    for (float scale : {1.0f, 0.75f, 2.0f}) {
        const float cx = 240;
        const float cy = 100;
        const std::vector<int> box = LitBox(Frame([&](render::Graphics& g) { mText.draw(g, Placed(scale, cx, cy)); }));
        // Half the drawn width: a total of 80 at scale 0.75 gives 30, so the ink should run from
        // about 210 to 270.
        const float half = total * scale * 0.5f;
        SCOPED_TRACE(scale);
        // The tolerances grow with the scale, as the blank margins around the ink do: 2.5 pixels
        // at 0.75 and 5 at 2. The right edge gets more room because a digit's ink can stop short
        // of its advance.
        EXPECT_NEAR(box[0], cx - half, 2.f * scale + 1) << "the coin starts the line";
        EXPECT_NEAR(box[1], cx + half, 6.f * scale + 1) << "the last digit ends it";
        EXPECT_NEAR((box[2] + box[3]) * 0.5f, cy, 3.f * scale + 1) << "centred vertically";
    }
}

// The coin's own pixels sit in the coin's slot; the text after it is drawn in the current colour.
TEST_F(AttributedTextDrawTest, PicturesAndRunsKeepTheirOrderAndTheOldChunksDrawUntilTheNextBuild) {
    mText.text = u"12$";
    mText.build();
    const float total = mText.totalWidth();
    // The line starts half its width left of the origin at 240, and the coin follows the run '12',
    // which is chunk 0.
    const float coinLeft = 240 - total * 0.5f + mText.chunks[0]->width;
    auto draw = [&](render::Graphics& g) { mText.draw(g, Placed(1, 240, 100)); };
    const std::vector<uint32_t> before = Frame(draw);
    const std::vector<int> box = LitBox(before);
    // LitBox edges are inclusive, hence the minus 1.
    EXPECT_NEAR(box[1], coinLeft + static_cast<float>(mCoin->GetWidth()) - 1, 2.f) << "the coin ends the line";
    int coinPixels = 0;
    for (int y = 90; y < 110; ++y) {
        for (int x = static_cast<int>(coinLeft); x < static_cast<int>(coinLeft) + mCoin->GetWidth(); ++x) {
            const uint32_t p = before[static_cast<size_t>(y * kWidth + x)];
            // Counts pixels whose red exceeds their blue by more than 40. White or grey text has
            // equal channels and adds nothing, so text drawn in the coin's place would not pass.
            coinPixels += ((p >> 16) & 0xFF) > ((p & 0xFF) + 40);  // warmer than grey
        }
    }
    EXPECT_GT(coinPixels, 40);

    // Only the text changes and build is not called, so drawing must still use the old chunks and
    // give an identical frame.
    mText.text = u"9999999";
    EXPECT_EQ(Frame(draw), before);

    // Optional output for looking at by eye: when the variable is set, three sample labels are
    // drawn and saved to the path it names.
    if (const char* path = std::getenv("QV_ATTRIBUTED_PNG")) {
        const std::vector<uint32_t> labels = Frame([&](render::Graphics& g) {
            const char16_t* texts[] = {u"$150", u"#3", u"Upgrade: $250 + #2"};
            for (int i = 0; i < 3; ++i) {
                mText.text = texts[i];
                // The labels share one object, so each is rebuilt just before it is drawn. They
                // sit at heights 40, 100 and 160; the second is tinted red and the third enlarged
                // by 1.25.
                mText.build();
                g.SetColorRGBA(1, i == 1 ? 0.44f : 1.f, i == 1 ? 0.44f : 1.f, 1);
                mText.draw(g, Placed(i == 2 ? 1.25f : 1.f, 240, 40.f + 60.f * static_cast<float>(i)));
            }
        });
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, labels, path));
    }
}

}  // namespace
