/*
 * Draws small frames through the real renderer on an off-screen OpenGL device and compares the
 * pixels read back with colours worked out by hand or stored as reference files. A fixture creates
 * the renderer and a 4 x 4 image; its Frame records a frame and replays it, and Pixels then reads
 * the result, so a test calls them in that order. Most comparisons are exact; those involving
 * blended colours allow a rounding step. A second fixture starts in full screen to take the device
 * through a loss and a reset.
 */
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Platform/Gpu/GlDevice.h"
#include "support/GlDriver.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using render::Graphics;

// A 4 x 4 texture with a different opaque colour in every texel.
std::vector<uint32_t> DistinctTexels() {
    // The loop index drives the channels without overlap: red is i * 16, green 255 - i * 16, blue
    // (i % 4) * 80. Texel 5 is 0xFF50AF50. Red alone already differs between texels, so a shifted,
    // mirrored or swapped texel cannot pass for its neighbour.
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i) {
        texels.push_back(0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i % 4) * 80);
    }
    return texels;
}

// A file of RGBA bytes as ARGB values.
std::vector<uint32_t> ReadRgba(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> rgba{std::istreambuf_iterator<char>(in), {}};
    std::vector<uint32_t> argb;
    // Testing i + 3 drops an incomplete group at the end instead of reading past the buffer.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // The bytes are widened to uint32_t before the shift; a plain uint8_t would become a
        // signed int, and an alpha of 255 shifted by 24 does not fit in that.
        argb.push_back(uint32_t{rgba[i + 3]} << 24 | uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 |
                       rgba[i + 2]);
    }
    return argb;
}

// Channel by channel within one step of rounding.
testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels are cast to int before subtracting, because an unsigned difference such as
        // 0x7F - 0x80 would wrap to a huge value. Alpha is compared too, as the last shift is 24.
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 1) {
            return testing::AssertionFailure() << std::hex << actual << " is not " << expected;
        }
    }
    return testing::AssertionSuccess();
}

// The renderer on an off-screen OpenGL device of 64 x 32 pixels, read back after each frame.
class GlRenderTest : public testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;

    // Reads mWindowed, so a derived fixture has to set it before calling this. The image is
    // uploaded from mTexels, which stays as the reference for later comparisons.
    void SetUp() override {
        test::KeepGlDriverLoaded();
        mRender = test::OffscreenGlRender(kWidth, kHeight, &mDevice, mWindowed);
        ASSERT_NE(mRender, nullptr);
        // The renderer sleeps between frames while its device is lost; an empty function keeps the
        // loss test from really waiting.
        mRender->SetSleepFunction([](uint32_t) {});
        mTexels = DistinctTexels();
        mImage = test::ImageOf(*mRender, 4, 4, mTexels);
    }

    void TearDown() override {
        // The image was created through the renderer, so it is released while the renderer still
        // exists.
        mImage.Release();
        mRender.reset();
    }

    // A frame cleared to the colour; false when the device was not ready.
    bool Frame(const std::function<void(Graphics&)>& draw, const math::Point4& clear = {0, 0, 0, 1}) {
        // This call does more than ask: after a loss it also performs the reset, and still answers
        // false for that frame.
        if (!mRender->IsDeviceReady()) {
            return false;
        }
        EXPECT_EQ(mRender->BeginScene(), QV_OK);
        {
            // The block destroys the Graphics object before EndScene is called.
            Graphics graphics(mRender.get());
            graphics.Clear(render::CLEAR_TARGET, clear, 1.f, 0);
            draw(graphics);
        }
        EXPECT_EQ(mRender->EndScene(), QV_OK);
        EXPECT_EQ(mRender->Present(), QV_OK);
        // Drawing and presenting are only recorded up to here; the replay carries them out, so
        // pixels read before it would not show this frame.
        EXPECT_EQ(mRender->ReplayCommandBuffer(), QV_OK);
        return true;
    }

    std::vector<uint32_t> Pixels(render::Texture* target = nullptr) {
        std::vector<uint32_t> pixels;
        // A null surface makes ReadPixels return the frame itself rather than a texture.
        gpu::Texture* surface =
            target != nullptr ? static_cast<render::TextureDX9*>(target)->GetDeviceTexture() : nullptr;
        EXPECT_TRUE(mDevice->ReadPixels(surface, &pixels));
        return pixels;
    }

    // Pixels are stored row by row: (10, 20) in a frame 64 wide is index 20 * 64 + 10 = 1290. A
    // render target needs its own width passed, or the rows are misread.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y, int width = kWidth) {
        return pixels[static_cast<size_t>(y * width + x)];
    }

    void ExpectImageAt(const std::vector<uint32_t>& pixels, int x0, int y0, int width = kWidth) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(At(pixels, x0 + x, y0 + y, width), mTexels[static_cast<size_t>(y * 4 + x)]) << x << ", " << y;
            }
        }
    }

    bool mWindowed = true;
    std::unique_ptr<render::RenderDX9> mRender;
    // Not owned here; SetUp passes its address to be filled in.
    gpu::GlDevice* mDevice = nullptr;
    std::vector<uint32_t> mTexels;
    render::Image mImage;
};

TEST_F(GlRenderTest, AnImageAtIntegerCoordinatesLandsTexelExact) {
    ASSERT_TRUE(Frame([this](Graphics& graphics) { graphics.DrawImage(mImage).Translate(10, 20); }));
    const std::vector<uint32_t> pixels = Pixels();
    ExpectImageAt(pixels, 10, 20);
    // The image covers x 10 to 13 and y 20 to 23. These loops walk the one-pixel ring around it, x
    // 9 to 14 and y 19 to 24, which would pick up colour if the quad were half a pixel off or
    // filtered.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(At(pixels, 9 + i, 19), 0xFF000000u) << "row above " << i;
        EXPECT_EQ(At(pixels, 9 + i, 24), 0xFF000000u) << "row below " << i;
        EXPECT_EQ(At(pixels, 9, 19 + i), 0xFF000000u) << "column left " << i;
        EXPECT_EQ(At(pixels, 14, 19 + i), 0xFF000000u) << "column right " << i;
    }
}

TEST_F(GlRenderTest, FlippedAndAlignedImagesKeepTheirTexels) {
    ASSERT_TRUE(Frame([this](Graphics& graphics) {
        auto draw = graphics.DrawImage(mImage);
        draw->mFlipX = true;
        // End alignment puts the right edge at x = 40, so the image covers x 36 to 39; centring
        // puts its middle at y = 10, so it covers y 8 to 11.
        draw->mHAlign = render::ALIGN_END;
        draw->mVAlign = render::ALIGN_CENTER;
        draw.Translate(40, 10);
    }));
    const std::vector<uint32_t> pixels = Pixels();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Mirrored horizontally, column 0 on screen shows column 3 of the source.
            EXPECT_EQ(At(pixels, 36 + x, 8 + y), mTexels[static_cast<size_t>(y * 4 + 3 - x)]) << x << ", " << y;
        }
    }
}

TEST_F(GlRenderTest, BlendModesCombineColourAndAlphaSeparately) {
    // Worked for BLEND_ALPHA with a = 0x80 / 255: red 255 x a = 0x80, green 128 x a = 0x40, blue
    // 255 x (1 - a) = 0x7F, one step from the 0x80 listed, and alpha 0x80 + 0x40 = 0xC0. Additive
    // keeps the blue of the destination at 0xFF.
    const struct {
        int mode;
        uint32_t expected;  // source 0x80FF8000 over destination 0x400000FF
    } cases[] = {
        {render::BLEND_OPAQUE, 0x80FF8000},
        {render::BLEND_ALPHA, 0xC0804080},     // rgb: src x a + dst x (1 - a); alpha: src + dst
        {render::BLEND_ADDITIVE, 0xC08040FF},  // rgb: src x a + dst
    };
    render::Image translucent = test::ImageOf(*mRender, 2, 2, std::vector<uint32_t>(4, 0x80FF8000));
    for (const auto& c : cases) {
        ASSERT_TRUE(Frame(
            [&](Graphics& graphics) {
                graphics.SetBlendMode(c.mode);
                graphics.DrawImage(translucent).Translate(3, 3);
            },
            {0.f, 0.f, 1.f, 64.f / 255.f}));
        const std::vector<uint32_t> pixels = Pixels();
        EXPECT_TRUE(Near(At(pixels, 4, 4), c.expected)) << "mode " << c.mode;
        // This pixel lies outside the 2 x 2 image at (3, 3), so it shows that the clear wrote its
        // alpha of 64 unblended.
        EXPECT_EQ(At(pixels, 0, 0), 0x400000FFu) << "mode " << c.mode;
    }
}

TEST_F(GlRenderTest, TheTintShaderMovesTheTextureTowardsTheDrawColour) {
    render::Image white = test::ImageOf(*mRender, 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    // The result runs linearly from the texture to the draw colour. At 0 the blue draw colour has
    // no effect at all, and at 0.5 red and green land on 127.5, which may round either way.
    const struct {
        float tint;
        uint32_t expected;  // white texture, draw colour blue
    } cases[] = {
        {0.f, 0xFFFFFFFF},
        {1.f, 0xFF0000FF},
        {0.5f, 0xFF8080FF},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Frame([&](Graphics& graphics) {
            graphics.SetShaderMode(render::SHADER_MODE_TINT);
            graphics.SetColorRGBA(0, 0, 1, 1);
            graphics.SetTintAmount(c.tint);
            graphics.DrawImage(white);
        }));
        EXPECT_TRUE(Near(At(Pixels(), 1, 1), c.expected)) << c.tint;
    }
}

TEST_F(GlRenderTest, TheScissorClipsAndRectanglesFill) {
    ASSERT_TRUE(Frame([](Graphics& graphics) {
        // The rectangle is x, y, width, height: it lets through x 10 to 29 and y 5 to 14 of the
        // full-screen fill below.
        graphics.SetScissorRect({10, 5, 20, 10});
        graphics.SetColorRGBA(0, 1, 0, 1);
        graphics.FillRect({0, 0, kWidth, kHeight});
        // The red rectangle starts at x = 60, outside the scissor, so it appears only if clipping
        // is really switched off.
        graphics.DisableScissor();
        graphics.SetColorRGBA(1, 0, 0, 1);
        graphics.FillRect({60, 0, 4, 2});
    }));
    const std::vector<uint32_t> pixels = Pixels();
    // Opposite corners just inside the scissor, followed by pixels one step outside on the left,
    // right, top and bottom.
    EXPECT_EQ(At(pixels, 10, 5), 0xFF00FF00u);
    EXPECT_EQ(At(pixels, 29, 14), 0xFF00FF00u);
    EXPECT_EQ(At(pixels, 9, 5), 0xFF000000u);
    EXPECT_EQ(At(pixels, 30, 14), 0xFF000000u);
    EXPECT_EQ(At(pixels, 10, 4), 0xFF000000u);
    EXPECT_EQ(At(pixels, 10, 15), 0xFF000000u);
    EXPECT_EQ(At(pixels, 60, 0), 0xFFFF0000u);
    EXPECT_EQ(At(pixels, 63, 1), 0xFFFF0000u);
    EXPECT_EQ(At(pixels, 59, 0), 0xFF000000u);
    EXPECT_EQ(At(pixels, 60, 2), 0xFF000000u);
}

TEST_F(GlRenderTest, ARenderTargetDrawnBackShowsWhatWentIntoIt) {
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(mRender->CreateRenderTarget(16, 8, target, true), QV_OK);
    {
        Graphics inside(target.get());
        // A Graphics object on a target runs its own scene. No EndScene or replay is called for
        // it, so the texture may be read only after the block has ended.
        ASSERT_TRUE(inside.OwnsScene());
        inside.Clear(render::CLEAR_TARGET, {0, 0, 1, 1}, 1.f, 0);
        inside.DrawImage(mImage).Translate(2, 1);
    }
    const std::vector<uint32_t> drawn = Pixels(target->GetTexture());
    ExpectImageAt(drawn, 2, 1, 16);
    EXPECT_EQ(At(drawn, 0, 0, 16), 0xFF0000FFu);

    ASSERT_TRUE(Frame([&](Graphics& graphics) { graphics.DrawImage(*target).Translate(30, 10); }));
    const std::vector<uint32_t> pixels = Pixels();
    // Comparing row y with row y also catches a target drawn back upside down.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(At(pixels, 30 + x, 10 + y), At(drawn, x, y, 16)) << x << ", " << y;
        }
    }
    EXPECT_EQ(At(pixels, 29, 10), 0xFF000000u);
}

TEST_F(GlRenderTest, ImagesInEveryFormatDrawAsTheyDecode) {
    const std::string textures = std::string(QV_FIXTURES) + "/textures/";
    const std::string dds = std::string(QV_FIXTURES) + "/dds/";
    const struct {
        std::string folder;
        const char16_t* name;
        std::string reference;  // ImageMagick's RGBA, of the file or of its source
        int width;
    } cases[] = {
        {textures, u"source.png", textures + "source.rgba", 8},
        {textures, u"source.tga", textures + "source.rgba", 8},
        {textures, u"bottomup.tga", textures + "source.rgba", 8},
        {textures, u"source.dds", textures + "source.rgba", 8},
        {textures, u"opaque.bmp", textures + "opaque.bmp.rgba", 8},
        {textures, u"opaque.gif", textures + "opaque.gif.rgba", 8},
        {dds, u"dxt1.dds", dds + "dxt1.rgba", 16},
        {dds, u"dxt3.dds", dds + "dxt3.rgba", 16},
        {dds, u"dxt5.dds", dds + "dxt5.rgba", 16},
    };
    for (const auto& c : cases) {
        // The loader gets a bare file name, so the working directory has to be the fixture folder.
        // It is still changed when ReadRgba opens the reference, which therefore needs a full
        // path.
        test::ScopedCurrentDirectory current(c.folder);
        render::Image image;
        ASSERT_EQ(mRender->LoadTexture(c.name, nullptr, image, nullptr), QV_OK) << c.reference;
        ASSERT_TRUE(Frame([&](Graphics& graphics) {
            // Opaque blending writes the decoded alpha and colour unchanged; alpha blending would
            // mix translucent texels with the black background.
            graphics.SetBlendMode(render::BLEND_OPAQUE);
            graphics.DrawImage(image).Translate(5, 3);
        }));
        const std::vector<uint32_t> expected = ReadRgba(c.reference);
        // The reference has no header, so the height follows from its size: 128 texels at width 8
        // would give 16 rows.
        const int height = static_cast<int>(expected.size()) / c.width;
        const std::vector<uint32_t> pixels = Pixels();
        // Mismatches are counted so that a wrongly decoded file gives one failure instead of one
        // for each pixel.
        int mismatches = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                mismatches += At(pixels, 5 + x, 3 + y) != expected[static_cast<size_t>(y * c.width + x)];
            }
        }
        EXPECT_EQ(mismatches, 0) << c.reference;
    }
}

// Starts in full screen, because there losing the focus loses the device. The window state is
// overridden so that the test, not the desktop, decides who has the focus.
class GlRenderLossTest : public GlRenderTest {
protected:
    void SetUp() override {
        mWindowed = false;
        GlRenderTest::SetUp();
        mDevice->OverrideWindowState(gpu::WindowState{true, true, false});
    }
};

TEST_F(GlRenderLossTest, ALostAndResetCycleRestoresWhatTheNextFrameDraws) {
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(mRender->CreateRenderTarget(8, 8, target, true), QV_OK);
    {
        Graphics inside(target.get());
        inside.Clear(render::CLEAR_TARGET, {0, 1, 0, 1}, 1.f, 0);
    }
    const auto draw = [&](Graphics& graphics) {
        graphics.DrawImage(mImage).Translate(1, 1);
        graphics.DrawImage(*target).Translate(20, 0);
        graphics.SetColorRGBA(1, 0, 0, 1);
        graphics.FillRect({40, 0, 2, 2});
    };
    ASSERT_TRUE(Frame(draw));

    // Full screen without focus: the device is lost and both frames are refused.
    mDevice->OverrideWindowState(gpu::WindowState{true, false, false});
    EXPECT_FALSE(Frame(draw));
    EXPECT_FALSE(Frame(draw));
    mDevice->OverrideWindowState(gpu::WindowState{true, true, false});
    // The focus is back, but this frame is spent on the reset and is still refused; only the next
    // one draws.
    EXPECT_FALSE(Frame(draw));
    ASSERT_FALSE(mRender->IsLost());

    ASSERT_TRUE(Frame(draw));
    const std::vector<uint32_t> pixels = Pixels();
    ExpectImageAt(pixels, 1, 1);
    EXPECT_EQ(At(pixels, 20, 0), 0xFF00FF00u) << "the render target kept its contents";
    // The target covers x 20 to 27 and y 0 to 7, so this is its far corner. It was filled once,
    // before the loss, and is not redrawn by the lambda.
    EXPECT_EQ(At(pixels, 27, 7), 0xFF00FF00u);
    EXPECT_EQ(At(pixels, 40, 0), 0xFFFF0000u);
    EXPECT_EQ(At(pixels, 41, 1), 0xFFFF0000u);
}

}  // namespace
