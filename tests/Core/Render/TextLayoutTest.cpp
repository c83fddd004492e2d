/*
 * Checks how text is broken into lines, measured, aligned and grouped into page runs, using a
 * small glyph map whose advances can be added up by hand. A test fills a TextFormat, calls Run,
 * and then reads the lines, block width or runs of the latest Run from the TextLayout. Lines refer
 * to the text by index and count, so walking them with ForEachGlyph takes the same text, format
 * and glyphs that were measured. Place is static and is also tested on hand-written lines without
 * a Run.
 */
#include "Core/Render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using render::Glyph;
using render::TextFormat;
using render::TextLayout;

// Letters advance 10, "M" 20, the blank 5 and "z" nothing; "W" lies on page 1. "A" after "V" kerns by -3 and after
// a blank by -2; "?" (advance 7) serves as the fallback.
render::GlyphMap TestGlyphs() {
    render::GlyphMap glyphs;
    for (char16_t c = u'a'; c <= u'y'; ++c) {
        glyphs[c].mXAdvance = 10;
    }
    // Going through a string object leaves out the literal's closing zero, which would otherwise
    // get a glyph with an advance of its own.
    for (char16_t c : std::u16string(u"VWA")) {
        glyphs[c].mXAdvance = 10;
    }
    glyphs[u'M'].mXAdvance = 20;
    glyphs[u'W'].mPage = 1;
    glyphs[u' '].mXAdvance = 5;
    glyphs[u'z'].mXAdvance = 0;
    glyphs[u'?'].mXAdvance = 7;
    // The key is the character before the A: V then A measures 10 + 10 - 3 = 17.
    glyphs[u'A'].mKernings = {{u'V', -3.f}, {u' ', -2.f}};
    return glyphs;
}

// A line in a form that can be compared and printed. It has no field for the indent, which shows
// up as part of the width: ab after an indent of 10 is 30 wide.
struct Line {
    float width;
    uint32_t first;
    uint32_t count;
    uint32_t innerSpaces;
    bool wrapped;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "{" << l.width << ", " << l.first << ", " << l.count << ", " << l.innerSpaces << ", " << l.wrapped
               << "}";
}

// Copies the values out, so the result does not change when the same layout runs again.
std::vector<Line> LinesOf(const TextLayout& layout) {
    std::vector<Line> lines;
    for (size_t i = 0; i < layout.GetLines().Size(); ++i) {
        const render::TextLine& l = layout.GetLines()[i];
        lines.push_back({l.mWidth, l.mFirst, l.mCount, l.mInnerSpaces, l.mWrapped});
    }
    return lines;
}

TEST(TextLayoutTest, LinesBreakWrapAndMeasureAsDrawn) {
    const render::GlyphMap glyphs = TestGlyphs();
    const Glyph* fallback = &glyphs.at(u'?');
    struct Case {
        const char* what;
        std::u16string text;
        float wrap;
        float indent;
        bool withFallback;
        std::vector<Line> lines;
    };
    // Expected lines give width, first index, count, inner blanks and whether the wrap width ended
    // them; a wrap of 0 means no limit. In "ab cd  ef" with a width of 30, ab and its blank reach
    // 25 and c would reach 35, so the line ends at 20 and the next starts at index 3, past the
    // blank. In the indent case ab ends at 10 + 20 = 30, cd continues at 0, and ef after the
    // newline is indented again.
    const Case cases[] = {
        {"one line, its blank inside", u"ab cd", 0, 0, false, {{45, 0, 5, 1, false}}},
        {"breaks at the last blank before the overflowing word; the blanks belong to neither line",
         u"ab cd  ef",
         30,
         0,
         false,
         {{20, 0, 2, 0, true}, {20, 3, 2, 0, true}, {20, 7, 2, 0, false}}},
        {"a word wider than the wrap width breaks before the first letter that does not fit",
         u"abcdef",
         25,
         0,
         false,
         {{20, 0, 2, 0, true}, {20, 2, 2, 0, true}, {20, 4, 2, 0, false}}},
        {"a word that overflows after a break is broken too",
         u"a bcdef",
         25,
         0,
         false,
         {{10, 0, 1, 0, true}, {20, 2, 2, 0, true}, {20, 4, 2, 0, true}, {10, 6, 1, 0, false}}},
        {"a single letter wider than the line keeps it",
         u"Ma",
         15,
         0,
         false,
         {{20, 0, 1, 0, true}, {10, 1, 1, 0, false}}},
        {"an empty line between two newlines",
         u"a\n\nb",
         0,
         0,
         false,
         {{10, 0, 1, 0, false}, {0, 2, 0, 0, false}, {10, 3, 1, 0, false}}},
        {"a final newline adds no empty line", u"a\n", 0, 0, false, {{10, 0, 1, 0, false}}},
        {"trailing blanks before a newline are not measured",
         u"ab  \ncd",
         0,
         0,
         false,
         {{20, 0, 2, 0, false}, {20, 5, 2, 0, false}}},
        {"every blank inside a line counts for justification", u"a b  c ", 0, 0, false, {{45, 0, 6, 3, false}}},
        {"the indent opens every paragraph, not its continuation lines",
         u"ab cd\nef",
         40,
         10,
         false,
         {{30, 0, 2, 0, true}, {20, 3, 2, 0, false}, {30, 6, 2, 0, false}}},
        {"kerning inside a line", u"VA", 0, 0, false, {{17, 0, 2, 0, false}}},
        {"no kerning at the start of a line broken inside a word",
         u"VVA",
         25,
         0,
         false,
         {{20, 0, 2, 0, true}, {10, 2, 1, 0, false}}},
        {"no kerning at the start of a line broken at a blank",
         u"V A",
         12,
         0,
         false,
         {{10, 0, 1, 0, true}, {10, 2, 1, 0, false}}},
        {"kerning after a blank inside a line", u"V A", 0, 0, false, {{23, 0, 3, 1, false}}},
        {"a character the font lacks takes no room", u"a~b", 0, 0, false, {{20, 0, 3, 0, false}}},
        {"the fallback glyph stands in for it", u"a~b", 0, 0, true, {{27, 0, 3, 0, false}}},
        {"glyphs of no width make no line", u"zz", 0, 0, false, {}},
        {"blanks alone make no line", u"   ", 0, 0, false, {}},
    };
    // One layout serves all cases, so a Run must also drop earlier lines: "zz" expects none right
    // after a case that made one.
    TextLayout layout;
    for (const Case& c : cases) {
        TextFormat format;
        format.mWrapWidth = c.wrap;
        format.mFirstLineIndent = c.indent;
        layout.Run(c.text, format, glyphs, c.withFallback ? fallback : nullptr);
        EXPECT_EQ(LinesOf(layout), c.lines) << c.what;
        // The pen of the drawing walk ends where the line was measured to end.
        for (size_t i = 0; i < layout.GetLines().Size(); ++i) {
            const render::TextLine& line = layout.GetLines()[i];
            float end = TextLayout::Place(line, layout.GetBlockWidth(), format).mX;
            // The callback overwrites end for every glyph, leaving the right edge of the last one.
            // For VA the A is drawn at 10 - 3 = 7 and ends at 17, the measured width.
            TextLayout::ForEachGlyph(c.text, line, TextLayout::Place(line, layout.GetBlockWidth(), format), format,
                                     glyphs, c.withFallback ? fallback : nullptr,
                                     [&end](const Glyph& glyph, float x) { end = x + glyph.mXAdvance; });
            if (line.mCount > 0) {
                EXPECT_EQ(end, line.mWidth) << c.what << ", line " << i;
            }
        }
    }
}

TEST(TextLayoutTest, LetterSpacingWidensEveryAdvance) {
    const render::GlyphMap glyphs = TestGlyphs();
    TextFormat format;
    format.mLetterSpacing = 2;
    TextLayout layout;
    layout.Run(u"ab c", format, glyphs, nullptr);
    // Spacing is added to the blank and to the last letter as well, giving 43 rather than 41.
    EXPECT_EQ(LinesOf(layout), (std::vector<Line>{{12 + 12 + 7 + 12, 0, 4, 1, false}}));
}

TEST(TextLayoutTest, LineAlignmentsPlaceTheLineInItsBlock) {
    // Values are width, first character, character count, inner blanks, indent and the wrapped
    // flag. The indented line's 45 includes its indent of 5, so its own box is 40 wide.
    const render::TextLine wrapped{40, 0, 5, 2, 0, true};
    const render::TextLine last{40, 0, 5, 2, 0, false};
    const render::TextLine indented{45, 0, 3, 0, 5, true};
    const render::TextLine word{41, 0, 5, 0, 0, true};
    struct Case {
        const char* what;
        int alignment;
        render::TextLine line;
        bool byChars;
        render::LinePlacement placement;
    };
    // The block is 50 wide. The wrapped line has 10 to spare, which its two blanks share as 5
    // each. The word has 9 to spare and four gaps between five letters, hence 9 / 4. Centring the
    // line of 49 gives 0.5, rounded up to 1; the indented line starts at 5 plus half of the
    // remaining 5, and 7.5 becomes 8.
    const Case cases[] = {
        {"left", render::LINE_ALIGN_LEFT, wrapped, true, {0, 0, 0}},
        {"left at the indent", render::LINE_ALIGN_LEFT, indented, true, {5, 0, 0}},
        {"right", render::LINE_ALIGN_RIGHT, wrapped, true, {10, 0, 0}},
        {"right: the indented line's box ends at the edge", render::LINE_ALIGN_RIGHT, indented, true, {10, 0, 0}},
        {"centre rounds up", render::LINE_ALIGN_CENTER, {49, 0, 5, 0, 0, false}, true, {1, 0, 0}},
        {"centre after the indent", render::LINE_ALIGN_CENTER, indented, true, {8, 0, 0}},
        {"justify widens the blanks of a wrapped line", render::LINE_ALIGN_JUSTIFY, wrapped, true, {0, 5, 0}},
        {"justify leaves a paragraph's last line", render::LINE_ALIGN_JUSTIFY, last, true, {0, 0, 0}},
        {"justify spreads the letters of a line without blanks",
         render::LINE_ALIGN_JUSTIFY,
         word,
         true,
         {0, 0, 9.f / 4}},
        {"unless told not to", render::LINE_ALIGN_JUSTIFY, word, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TextFormat format;
        format.mLineAlignment = c.alignment;
        format.mJustifyByChars = c.byChars;
        const render::LinePlacement p = TextLayout::Place(c.line, 50, format);
        EXPECT_EQ(p.mX, c.placement.mX) << c.what;
        EXPECT_EQ(p.mExtraPerSpace, c.placement.mExtraPerSpace) << c.what;
        EXPECT_EQ(p.mExtraPerChar, c.placement.mExtraPerChar) << c.what;
    }
}

TEST(TextLayoutTest, BlockWidthIsTheWidestLineOrTheWrapWidth) {
    const render::GlyphMap glyphs = TestGlyphs();
    TextFormat format;
    format.mWrapWidth = 100;
    TextLayout layout;
    layout.Run(u"abc\nab", format, glyphs, nullptr);
    // abc is the widest line at 30, so the wrap width of 100 does not widen the block while
    // fitting is on, as it is by default.
    EXPECT_EQ(layout.GetBlockWidth(), 30);
    format.mFitToLines = false;
    layout.Run(u"abc\nab", format, glyphs, nullptr);
    EXPECT_EQ(layout.GetBlockWidth(), 100);
}

TEST(TextLayoutTest, RunsFollowTheDrawnGlyphsPageByPage) {
    const render::GlyphMap glyphs = TestGlyphs();
    TextLayout layout;
    const auto runs = [&layout]() {
        std::vector<std::pair<uint32_t, int>> out;
        for (size_t i = 0; i < layout.GetRuns().Size(); ++i) {
            out.emplace_back(layout.GetRuns()[i].mGlyphCount, layout.GetRuns()[i].mPage);
        }
        return out;
    };
    TextFormat format;
    layout.Run(u"aWW a\nb~W", format, glyphs, nullptr);
    // The blank and the newline do not end a run: the second a and the b share one on page 0
    // although they stand on different lines.
    EXPECT_EQ(runs(), (std::vector<std::pair<uint32_t, int>>{{1, 0}, {2, 1}, {2, 0}, {1, 1}}))
        << "blanks, newlines and missing characters make no quad";
    format.mWrapWidth = 25;
    layout.Run(u"ab  ", format, glyphs, nullptr);
    EXPECT_EQ(runs(), (std::vector<std::pair<uint32_t, int>>{{2, 0}}));
    layout.Run(u"zz", format, glyphs, nullptr);
    EXPECT_TRUE(runs().empty()) << "glyphs on no line are not reserved";
    // The fresh TextFormat drops the wrap width of 25, so all 400 letters stand on one line and
    // page: 170 + 170 + 60.
    layout.Run(std::u16string(400, u'a'), TextFormat(), glyphs, nullptr);
    EXPECT_EQ(runs(), (std::vector<std::pair<uint32_t, int>>{{170, 0}, {170, 0}, {60, 0}}))
        << "long runs are split to fit the index cache";
}

TEST(TextLayoutTest, ManyLinesGoOnBeyondTheFixedRecords) {
    const render::GlyphMap glyphs = TestGlyphs();
    std::u16string text;
    for (int i = 0; i < 1500; ++i) {
        text += i % 2 == 0 ? u"a\n" : u"W\n";
    }
    TextLayout layout;
    layout.Run(text, TextFormat(), glyphs, nullptr);
    ASSERT_EQ(layout.GetLines().Size(), 1500u);
    EXPECT_EQ(layout.GetLines()[1499].mFirst, 2998u);
    EXPECT_EQ(layout.GetRuns().Size(), 1500u);
    EXPECT_EQ(layout.GetRuns()[1499].mPage, 1);
}

}  // namespace
