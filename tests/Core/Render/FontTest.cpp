/*
 * Checks bitmap fonts from the file to the vertices. A small font written as text is saved to a
 * temporary directory, loaded, and drawn through a recording render, so tests can compare exact
 * positions, texture coordinates and draw commands without a screen. Damaged variants of the same
 * text show what the reader refuses. The last test leaves the fixture and loads the shipped fonts,
 * checking them against the characters of the game's string table. Drawing needs a loaded font and
 * an open scene, and the results of a draw exist once its handle has gone out of scope.
 */
#include "Core/Base/Encoding.h"
#include "Core/File/ReadTextFile.h"
#include "Core/Math/Transform3D.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Resource/ResourceManager.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Two pages; "b" lies on the second. "A" after "V" kerns by -3.
const std::string kFont = R"(<?xml version="1.0"?>
<font>
  <info face="Test" size="20" bold="0" italic="0" charset="" unicode="1" stretchH="100" smooth="1" aa="1"
        padding="0,0,0,0" spacing="1,1" outline="0"/>
  <common lineHeight="22" base="16" scaleW="8" scaleH="4" pages="2" packed="0" alphaChnl="0" redChnl="4"
          greenChnl="4" blueChnl="4"/>
  <pages>
    <page id="0" file="page.png"/>
    <page id="1" file="sub/other.png"/>
  </pages>
  <chars count="5">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0" chnl="15"/>
    <char id="97" x="0" y="0" width="4" height="4" xoffset="1" yoffset="2" xadvance="10" page="0" chnl="15"/>
    <char id="98" x="4" y="0" width="4" height="4" xoffset="0" yoffset="0" xadvance="10" page="1" chnl="15"/>
    <char id="86" x="0" y="0" width="4" height="4" xoffset="0" yoffset="0" xadvance="10" page="0" chnl="15"/>
    <char id="65" x="4" y="0" width="4" height="4" xoffset="0" yoffset="0" xadvance="10" page="0" chnl="15"/>
  </chars>
  <kernings count="1">
    <kerning first="86" second="65" amount="-3"/>
  </kernings>
</font>
)";

// Changes the first occurrence only. A pattern that is not found fails the test, since a case
// would otherwise load the unchanged font and prove nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Fixture with a recording render and a temporary directory that is also the current one, so font
// names are relative to it.
class FontTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        // One picture serves for both pages; only their file names matter here.
        const std::string page = test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/textures/source.png");
        mDir.Write("fonts/page.png", page);
        mDir.Write("fonts/sub/other.png", page);
        // Lies above the fonts directory on purpose: a page path leading out finds a real picture,
        // so the load can fail only because the path is refused.
        mDir.Write("outside.png", page);
        // Drops what the setup logged, so that a test sees only its own messages.
        test::CaptureMainLog().Clear();
    }

    render::RenderDX9& Render() { return mRecording.Render(); }

    // Loads "fonts/<name>.fnt" holding the text.
    QVResultEnum Load(render::BMFont& font, const std::string& text, const std::string& name = "t") {
        // With the default name, a later call in the same test overwrites the earlier file.
        mDir.Write("fonts/" + name + ".fnt", text);
        // The font is named without its extension, although the file on disk ends in ".fnt".
        font.Init(u"fonts/" + base::ToWideString(name));
        font.SetRender(&Render());
        return font.Load();
    }

    // Looks straight into the vertex cache's memory. Quad n starts at vertex 4 * n, counted from
    // the first draw of the test.
    const render::SVertex2D* Vertices() {
        return reinterpret_cast<const render::SVertex2D*>(
            test::BufferBytes(Render().GetVertexCache<render::SVertex2D>()->GetMain()));
    }
    uint32_t VerticesUsed() { return Render().GetVertexCache<render::SVertex2D>()->GetMain()->GetUsed(); }

    // Closes the scene first so that the last open batch is recorded too, then keeps the commands
    // that start with "Draw". A test that calls this cannot go on drawing in the same scene.
    Lines Draws() {
        Render().EndScene();
        Lines draws;
        for (const std::string& line : test::RecordedCommands(Render())) {
            if (line.rfind("Draw", 0) == 0) {
                draws.push_back(line);
            }
        }
        return draws;
    }

    test::RecordingRender mRecording;
    // Must stay before the member below, which takes its path. Destruction runs the other way
    // round, so the current directory is left before the temporary one goes.
    test::TempDir mDir;
    test::ScopedCurrentDirectory mCurrent{mDir.Path()};
};

TEST_F(FontTest, AValidFontLoadsItsMetricsGlyphsAndPages) {
    render::BMFont font;
    ASSERT_EQ(Load(font, kFont), QV_OK);
    EXPECT_EQ(font.GetSize(), 20.f);
    EXPECT_EQ(font.GetAscent(), 16.f);
    // Size 20 minus base 16.
    EXPECT_EQ(font.GetDescent(), 4.f);
    EXPECT_EQ(font.GetLineHeight(), 20.f) << "the size, not lineHeight";
    EXPECT_TRUE(font.HasChar(u'a'));
    EXPECT_FALSE(font.HasChar(u'c'));
    ASSERT_EQ(font.GetPages().size(), 2u);
    EXPECT_EQ(font.GetPages()[1].GetWidth(), 8);
    // Kerning is kept with the second character of a pair under the key of the first, so "VA" is
    // looked up in A.
    EXPECT_EQ(font.GetFile().mGlyphs.at(u'A').mKernings.at(u'V'), -3.f);
    EXPECT_EQ(font.GetFile().mPadding, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(test::CaptureMainLog().text.empty());
    // Unloading must drop the pages, not just mark the font as unloaded.
    ASSERT_EQ(font.UnLoad(), QV_OK);
    EXPECT_TRUE(font.GetPages().empty());
}

TEST_F(FontTest, ReaderRefusesWhatItCannotDrawSafely) {
    // Cut in the middle, so the XML ends with elements still open.
    const std::string truncated = kFont.substr(0, kFont.size() / 2);
    // Each row changes one thing in the valid font, so a refusal points to that change alone. The
    // first row is the counter-check: an odd spelling that must still load.
    const struct {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"the misspelt charset attribute is read", Replaced(kFont, "charset=", "chasrset="), true},
        {"neither charset spelling", Replaced(kFont, "charset=\"\"", ""), false},
        {"not unicode", Replaced(kFont, "unicode=\"1\"", "unicode=\"0\""), false},
        {"packed", Replaced(kFont, "packed=\"0\"", "packed=\"1\""), false},
        {"glyphs in alpha only", Replaced(kFont, "alphaChnl=\"0\"", "alphaChnl=\"1\""), false},
        {"a colour channel other than one", Replaced(kFont, "greenChnl=\"4\"", "greenChnl=\"0\""), false},
        {"a required attribute missing", Replaced(kFont, "outline=\"0\"", ""), false},
        {"a padding of three numbers", Replaced(kFont, "padding=\"0,0,0,0\"", "padding=\"0,0,0\""), false},
        {"a number that is not one", Replaced(kFont, "xadvance=\"10\"", "xadvance=\"ten\""), false},
        {"a kerning pair for a character without a glyph", Replaced(kFont, "second=\"65\"", "second=\"66\""), false},
        {"a glyph on a page no element names", Replaced(kFont, "<page id=\"1\" file=\"sub/other.png\"/>", ""), false},
        {"a glyph on a page beyond the count", Replaced(kFont, "page=\"1\"", "page=\"7\""), false},
        {"a page id beyond the count", Replaced(kFont, "page id=\"1\"", "page id=\"2\""), false},
        {"a page count beyond reason", Replaced(kFont, "pages=\"2\"", "pages=\"2000000000\""), false},
        {"a page that does not load", Replaced(kFont, "sub/other.png", "sub/missing.png"), false},
        {"a page path leading up and out", Replaced(kFont, "sub/other.png", "../outside.png"), false},
        {"a page path leading out from below", Replaced(kFont, "sub/other.png", "sub/../../outside.png"), false},
        {"a page path with backslashes leading out", Replaced(kFont, "sub/other.png", "sub\\..\\..\\outside.png"),
         false},
        {"an absolute page path", Replaced(kFont, "sub/other.png", "/tmp/outside.png"), false},
        {"no chars element", Replaced(Replaced(kFont, "<chars count=\"5\">", "<x>"), "</chars>", "</x>"), false},
        {"a truncated file", truncated, false},
        {"not XML", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), false},
        {"an empty file", "", false},
    };
    for (const auto& c : cases) {
        // Cleared for each row; otherwise the message of one refusal would satisfy the log check
        // of the next.
        test::CaptureMainLog().Clear();
        render::BMFont font;
        EXPECT_EQ(Load(font, c.text) == QV_OK, c.loads) << c.what;
        EXPECT_EQ(font.IsLoaded(), c.loads) << c.what;
        if (!c.loads) {
            // A font that fails halfway, say on its second page, must not keep the first page or
            // the glyphs already read.
            EXPECT_TRUE(font.GetPages().empty() && font.GetFile().mGlyphs.empty()) << c.what << ": nothing kept";
            EXPECT_FALSE(test::CaptureMainLog().text.empty()) << c.what << ": the reason is logged";
        }
    }
    // No file of this name was written, so the load fails at opening and not at parsing.
    render::BMFont missing;
    missing.Init(u"fonts/none");
    missing.SetRender(&Render());
    EXPECT_EQ(missing.Load(), QV_FAIL);
}

TEST_F(FontTest, ATextIsOneIndexedDrawPerPageRunOfWrittenQuads) {
    render::BMFont font;
    ASSERT_EQ(Load(font, kFont), QV_OK);
    ASSERT_EQ(Render().BeginScene(), QV_OK);
    {
        render::Graphics graphics(&Render());
        graphics.SetFont(&font);
        // Ten characters, of which the blank, the line break and the missing "?" give no quad.
        // That leaves seven.
        graphics.DrawText(u"aab a\nbb?a").Translate(100, 50);
    }
    EXPECT_EQ(VerticesUsed(), 7u * 4) << "as many quads reserved as drawn";
    // The last four numbers are first index, triangles, first vertex and vertices. The opening
    // "aa" is two quads: 4 triangles and 8 vertices, using 12 indices, so the "b" after it starts
    // at index 12 and vertex 8. Runs break because "b" lies on the other page.
    EXPECT_EQ(Draws(), (Lines{"DrawIndexed 3 2 0 4 0 8", "DrawIndexed 3 2 12 2 8 4", "DrawIndexed 3 2 18 2 12 4",
                              "DrawIndexed 3 2 24 4 16 8", "DrawIndexed 3 2 36 2 24 4"}))
        << "runs a a | b | a | b b | a; the missing ? takes no quad";
    const render::SVertex2D* v = Vertices();
    // Adding 0.5 takes back the half-pixel shift in the stored positions: 100 + 0 + 1 = 101.
    EXPECT_EQ(v[0].x + 0.5f, 101.f) << "pen 0 plus the x offset, translated";
    EXPECT_EQ(v[0].y + 0.5f, 52.f);
    // Vertex 2 is the corner at the lower right. The glyph is 4x4 on a page of 8x4, so it ends at
    // 4 / 8 across and 4 / 4 down.
    EXPECT_EQ(v[2].tu, 0.5f);
    EXPECT_EQ(v[2].tv, 1.f);
    // The fourth quad is the "a" behind the blank: advances of 10 + 10 + 10 + 5 give 35, and its
    // own offset adds 1.
    EXPECT_EQ(v[4 * 3].x + 0.5f, 100.f + 35 + 1) << "after a, a, b and the blank";
    EXPECT_EQ(v[4 * 4].y + 0.5f, 50.f + 20) << "second line, one size down";
}

TEST_F(FontTest, AlignmentKerningAndTheMeasuredBlock) {
    render::BMFont font;
    ASSERT_EQ(Load(font, kFont), QV_OK);
    float width = 0;
    float height = 0;
    math::BoundingBox bounds;
    {
        // Measures without drawing. The outputs are filled when the handle goes out of scope, so
        // the block must end before they are read, and the pointers must be set before that.
        auto measure = font.CreateTextParam(u"VA\naa");
        measure->mFormat.mLineSpacing = 3;
        measure->mOutWidth = &width;
        measure->mOutHeight = &height;
        measure->mOutBounds = &bounds;
        measure->mHAlign = render::ALIGN_CENTER;
    }
    EXPECT_EQ(width, 20.f) << "VA kerned to 17, aa 20";
    // Two lines of 20 with the spacing of 3 once between them, not after the last.
    EXPECT_EQ(height, 20.f + 20 + 3);
    // Centred, the block of width 20 reaches from -10 to 10.
    EXPECT_EQ(bounds.min.x, -10.f);
    EXPECT_EQ(bounds.max.y, 43.f);

    ASSERT_EQ(Render().BeginScene(), QV_OK);
    render::Graphics graphics(&Render());
    graphics.SetFont(&font);
    // "VA" is 17 wide and 20 high. Aligning to the end moves it by that whole size, and the
    // baseline case lifts it by the ascent of 16.
    const struct {
        int h;
        int v;
        float x;
        float y;
    } cases[] = {
        {render::ALIGN_START, render::ALIGN_START, 0, 0},
        {render::ALIGN_END, render::ALIGN_END, -17, -20},
        {render::ALIGN_CENTER, render::ALIGN_CENTER, -9, -10},  // floor(-8.5); -floor(10)
        {render::ALIGN_START, render::ALIGN_BASELINE, 0, -16},
    };
    for (const auto& c : cases) {
        // Remembered before the draw, because the cache keeps the quads of the earlier cases in
        // front.
        const uint32_t first = VerticesUsed();
        {
            auto draw = graphics.DrawText(base::WString(u"VA"));
            draw->mHAlign = c.h;
            draw->mVAlign = c.v;
        }
        const render::SVertex2D* v = Vertices() + first;
        EXPECT_EQ(v[0].x + 0.5f, c.x) << c.h << " " << c.v;
        EXPECT_EQ(v[0].y + 0.5f, c.y) << c.h << " " << c.v;
        // The advance of V is 10, less 3 for the pair.
        EXPECT_EQ(v[4].x - v[0].x, 7.f) << "kerned";
    }
    graphics.SetFont(nullptr);
    const uint32_t before = VerticesUsed();
    graphics.DrawText(u"aa");
    EXPECT_EQ(VerticesUsed(), before) << "no font, no draw";
}

TEST_F(FontTest, ChainsAndTheWorldTransformMoveText) {
    render::BMFont font;
    ASSERT_EQ(Load(font, kFont), QV_OK);
    ASSERT_EQ(Render().BeginScene(), QV_OK);
    render::Graphics graphics(&Render());
    graphics.SetFont(&font);
    graphics.DrawText(base::WString(u"a")).ScaleUniform(2);
    // The scale applies to offset and size alike: the left edge goes from 1 to 2, the right edge
    // from 1 + 4 = 5 to 10.
    EXPECT_EQ(Vertices()[0].x + 0.5f, 2.f) << "x offset 1, scaled";
    EXPECT_EQ(Vertices()[2].x + 0.5f, 10.f);
    math::Transform3D world;
    world.Translate({100, 200, 0});
    graphics.SetWorldTransform(&world);
    // A temporary string travels with the chain, short or long.
    graphics.DrawText(base::WString(u"aa")).Translate(5, 0);
    // Twelve letters, against two in the draw above, so that strings of different lengths outlive
    // the call that made them.
    graphics.DrawText(base::WString(12, u'a')).Translate(5, 0);
    EXPECT_EQ(VerticesUsed(), 4u * (1 + 2 + 12));
    // Vertex 4 opens the second draw: 1 from the glyph, 5 from the chain and 100 from the world
    // make 106.
    EXPECT_EQ(Vertices()[4].x + 0.5f, 106.f) << "chain, then world";
    EXPECT_EQ(Vertices()[4].y + 0.5f, 202.f);
    // The fifteenth quad is the twelfth letter of the last draw, eleven advances of 10 behind its
    // first.
    EXPECT_EQ(Vertices()[4 * 14].x + 0.5f, 106.f + 110);
}

TEST_F(FontTest, WrappedTextFillsTheFormat) {
    render::BMFont font;
    ASSERT_EQ(Load(font, kFont), QV_OK);
    ASSERT_EQ(Render().BeginScene(), QV_OK);
    render::Graphics graphics(&Render());
    graphics.SetFont(&font);
    float width = 0;
    {
        // On one line the text would need 4 + 20 + 5 + 20 = 49, so it breaks at the blank into
        // lines of 24 and 20.
        auto draw = graphics.DrawTextWrapped(u"aa aa", 30, 4, render::LINE_ALIGN_RIGHT, false);
        EXPECT_EQ(draw->mFormat.mWrapWidth, 30.f);
        EXPECT_EQ(draw->mFormat.mFirstLineIndent, 4.f);
        draw->mOutWidth = &width;
    }
    // The lines themselves are only 24 and 20 wide; with wrapping, the block takes the given
    // width.
    EXPECT_EQ(width, 30.f) << "as wide as the wrap width";
    const render::SVertex2D* v = Vertices();
    // Both lines start at 11: here 30 - 24 = 6 plus indent 4 and offset 1, below 30 - 20 = 10 plus
    // 1. The indent counts in the line's width, so the right edge still fits.
    EXPECT_EQ(v[0].x + 0.5f, 30 - 24 + 4 + 1.f) << "first line: 24 wide with its indent, ends at the edge";
    EXPECT_EQ(v[8].x + 0.5f, 30 - 20 + 1.f);
}

// The shipped fonts: every one loads without a word in the log and holds what the game's texts need.
TEST(SampleFontTest, TheSixFontsLoadAndCoverTheGamesCharacters) {
    test::RecordingRender recording;
    ASSERT_EQ(recording.Init(), QV_OK);
    test::ScopedCurrentDirectory sample(QV_SAMPLE);
    test::CaptureMainLog().Clear();
    // Characters required whatever the string table holds; those of the table are added below.
    std::u16string needed = u"Aa~ÄßéÿЁЖжё“”‘’«»–—…•×";
    const base::WString strings = base::ToWideString(file::ReadTextFile(u"td/strings.csv"));
    for (char16_t c : strings) {
        // Control characters such as line breaks are skipped, as they need no glyph.
        if (c >= 0x20) {
            needed += c;
        }
    }
    // A set, so fonts sharing face and weight count once.
    std::set<std::string> faces;
    const struct {
        const char16_t* name;
        float size;
    } fonts[] = {{u"main_32_1", 32}, {u"main_32_2", 32}, {u"main_42_1", 42},
                 {u"main_42_2", 42}, {u"main_80", 80},   {u"main_42_3", 42}};
    for (const auto& f : fonts) {
        // As the game holds them: shared by name, unloaded when the last handle goes.
        const resource::ResourcePtr handle =
            resource::ResourceManager::GetInstance()->Get<render::BMFont>(base::WString(u"td/data/fonts/") + f.name);
        ASSERT_TRUE(handle);
        render::BMFont& font = *handle.As<render::BMFont>();
        font.SetRender(&recording.Render());
        ASSERT_EQ(font.Load(), QV_OK);
        EXPECT_EQ(font.GetSize(), f.size);
        EXPECT_GT(font.GetAscent(), f.size / 2);
        for (char16_t c : needed) {
            EXPECT_TRUE(font.HasChar(c)) << base::ToNarrowString(f.name) << " lacks U+" << std::hex << int{c};
        }
        // Looks up the pair "AV", with A first. A font without that pair makes at() throw, which
        // fails the test as well.
        EXPECT_LT(font.GetFile().mGlyphs.at(u'V').mKernings.at(u'A'), 0.f) << "kerned";
        faces.insert(font.GetFile().mFace + (font.GetFile().mBold ? " bold" : ""));
    }
    EXPECT_GE(faces.size(), 2u) << "titles and body text differ";
    // The log was cleared before the first load, so a warning from any of the six fonts shows up
    // here.
    EXPECT_TRUE(test::CaptureMainLog().text.empty());
}

}  // namespace
