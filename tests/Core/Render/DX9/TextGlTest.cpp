/*
 * Draws text through the real render path into an off-screen OpenGL frame and checks the pixels
 * that come back. One test rebuilds the picture on the CPU from the font's own layout and page
 * image and compares it pixel by pixel; the other draws one line in six fonts and compares the
 * measured widths. Fonts are loaded after the render exists and are drawn inside the callback
 * given to Frame. The layout left in the font by that draw is what the CPU picture is built from,
 * so the frame must come first.
 */
#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Platform/Gpu/GlDevice.h"
#include "support/GlDriver.h"
#include "support/PngImage.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Size of the frame in pixels. Pixel (x, y) sits at index y * kWidth + x, both in the frame read
// back and in the expected picture.
constexpr int kWidth = 1024;
constexpr int kHeight = 640;

// Text drawn with the shipped fonts on an off-screen OpenGL device, read back. Set QV_TEXT_PNG to a file name to
// keep the frame of the six fonts as a picture.
class TextGlTest : public testing::Test {
protected:
    // The fatal assertion keeps a test body from running without a render.
    void SetUp() override {
        test::KeepGlDriverLoaded();
        mRender = test::OffscreenGlRender(kWidth, kHeight, &mDevice);
        ASSERT_NE(mRender, nullptr);
    }

    // The fonts were given a raw pointer to the render, so they go first.
    void TearDown() override {
        mFonts.clear();
        mRender.reset();
    }

    // Each font sits behind its own pointer, so the returned reference stays valid when later
    // calls make the vector grow.
    render::BMFont& Font(const char16_t* name) {
        mFonts.push_back(std::make_unique<render::BMFont>());
        render::BMFont& font = *mFonts.back();
        font.Init(base::WString(u"td/data/fonts/") + name);
        font.SetRender(mRender.get());
        EXPECT_EQ(font.Load(), QV_OK);
        return font;
    }

    // One frame on black; the pixels as ARGB, top row first.
    std::vector<uint32_t> Frame(const std::function<void(render::Graphics&)>& draw) {
        return test::DrawFrame(*mRender, *mDevice, {0, 0, 0, 1}, draw);
    }

    // Makes the relative font paths resolve. Declared first, it is in place before the other
    // members and is undone after they are destroyed.
    test::ScopedCurrentDirectory mSample{QV_SAMPLE};
    std::unique_ptr<render::RenderDX9> mRender;
    gpu::GlDevice* mDevice = nullptr;
    std::vector<std::unique_ptr<render::BMFont>> mFonts;
};

// White text on black as the layout places it: each glyph's coverage blended over what lies below, in drawing
// order, one grey level per pixel.
std::vector<float> ExpectedCoverage(const render::BMFont& font, std::u16string_view text,
                                    const render::TextFormat& format, float x0, float y0, const test::RgbaImage& page) {
    std::vector<float> grey(static_cast<size_t>(kWidth * kHeight), 0.f);
    const render::TextLayout& layout = font.GetLayout();
    const render::GlyphMap& glyphs = font.GetFile().mGlyphs;
    for (size_t i = 0; i < layout.GetLines().Size(); ++i) {
        const render::TextLine& line = layout.GetLines()[i];
        // Line i starts i line steps below y0, where a step is the line height plus the extra
        // spacing of the format.
        const float y = y0 + static_cast<float>(i) * (font.GetLineHeight() + format.mLineSpacing);
        const render::LinePlacement placement = render::TextLayout::Place(line, layout.GetBlockWidth(), format);
        render::TextLayout::ForEachGlyph(
            text, line, placement, format, glyphs, nullptr, [&](const render::Glyph& g, float x) {
                // The cast drops the fraction, so a glyph at 57.5 starts in column 57.
                const int left = static_cast<int>(x0 + x + g.mXOffset);
                const int top = static_cast<int>(y + g.mYOffset);
                for (int v = 0; v < static_cast<int>(g.mHeight); ++v) {
                    for (int u = 0; u < static_cast<int>(g.mWidth); ++u) {
                        const size_t texel =
                            static_cast<size_t>((static_cast<int>(g.mY) + v) * page.width + static_cast<int>(g.mX) + u);
                        // Coverage is the fourth byte of an RGBA texel, scaled to 0..1.
                        const float a = page.rgba[texel * 4 + 3] / 255.f;
                        float& out = grey[static_cast<size_t>((top + v) * kWidth + left + u)];
                        // Overlapping glyphs add up as blending does: 0.5 over 0.5 gives 0.5 + 0.5
                        // * 0.5 = 0.75.
                        out = a + out * (1 - a);
                    }
                }
            });
    }
    return grey;
}

TEST_F(TextGlTest, GlyphsLandWhereTheLayoutPutsThemPixelForPixel) {
    render::BMFont& font = Font(u"main_32_1");
    const std::u16string text = u"Tavern AV, «ёжик» — Wüste…\nToy Yacht";
    render::TextFormat format;
    format.mWrapWidth = 300;
    format.mLineAlignment = render::LINE_ALIGN_CENTER;
    format.mLineSpacing = 2;
    const std::vector<uint32_t> pixels = Frame([&](render::Graphics& graphics) {
        graphics.SetFont(&font);
        auto draw = graphics.DrawText(text);
        draw->mFormat = format;
        draw.Translate(40, 30);
    });
    // The line break alone gives two lines, so a third proves that the wrap width took effect too.
    ASSERT_GE(font.GetLayout().GetLines().Size(), 3u) << "wrapped and broken";
    const std::optional<test::RgbaImage> page =
        test::ReadRgbaImage(std::string(QV_SAMPLE) + "/td/data/fonts/main_32_1_0.png");
    ASSERT_TRUE(page);
    const std::vector<float> expected = ExpectedCoverage(font, text, format, 40, 30, *page);
    int mismatches = 0;
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Rounded to the nearest level: a coverage of 0.5 is 127.5 and becomes 128.
        const int want = static_cast<int>(std::lround(expected[i] * 255));
        const int got = static_cast<int>(pixels[i] & 0xFF);
        lit += want > 0;
        // One level of difference is allowed for rounding. The low byte is blue and the next one
        // green; they must be equal, as white on black can only give grey.
        if (std::abs(got - want) > 1 || ((pixels[i] >> 8) & 0xFF) != (pixels[i] & 0xFF)) {
            // Reports the first five bad pixels but counts the rest as well, so a shifted glyph
            // does not flood the output.
            if (++mismatches <= 5) {
                ADD_FAILURE() << "pixel " << i % kWidth << ", " << i / kWidth << ": " << got << " for " << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Without this, an empty expectation would match an empty black frame.
    EXPECT_GT(lit, 1000);
}

TEST_F(TextGlTest, TheSixFontsDrawTheirOwnStyles) {
    const char16_t* names[] = {u"main_32_1", u"main_32_2", u"main_42_1", u"main_42_2", u"main_80", u"main_42_3"};
    std::vector<render::BMFont*> fonts;
    for (const char16_t* name : names) {
        fonts.push_back(&Font(name));
    }
    const std::u16string line = u"Glimmer Tower “Ärger” ×3 • Башня — 1234…";
    // Sized before drawing, because the draws are handed pointers to its elements.
    std::vector<float> widths(fonts.size());
    const std::vector<uint32_t> pixels = Frame([&](render::Graphics& graphics) {
        float y = 8;
        for (size_t i = 0; i < fonts.size(); ++i) {
            graphics.SetFont(fonts[i]);
            graphics.SetColorRGBA(1.f, 0.9f - 0.1f * static_cast<float>(i), 0.6f, 1.f);
            auto draw = graphics.DrawText(line);
            draw->mOutWidth = &widths[i];
            draw.Translate(12, y);
            // With font sizes 32, 32, 42, 42, 80 and 42 the lines start at 8, 58, 108, 168, 228
            // and 326. The last step ends at 386, above the paragraph at 420.
            y += fonts[i]->GetSize() + 18;
        }
        graphics.SetFont(fonts[0]);
        graphics.SetColorRGBA(1, 1, 1, 1);
        graphics
            .DrawTextWrapped(
                u"Towers stand beside the road; each one you build, upgrade or sell changes what the "
                u"next wave meets. Gems bought with care last the whole campaign.\nНовая башня — «Искра».",
                600, 40, render::LINE_ALIGN_JUSTIFY)
            .Translate(12, 420);
    });
    for (size_t i = 1; i < fonts.size(); ++i) {
        EXPECT_GT(widths[i], 300.f);
    }
    EXPECT_NE(widths[0], widths[1]) << "body and title style at one size";
    // Size 80 against size 42 is a ratio of about 1.9, so a factor of 1.5 leaves room for
    // different letter shapes.
    EXPECT_GT(widths[4], widths[2] * 1.5f);
    if (const char* path = std::getenv("QV_TEXT_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, pixels, path));
    }
}

}  // namespace
