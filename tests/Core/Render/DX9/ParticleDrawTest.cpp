/*
 * Checks the pixels that particle emitters leave on screen, from effect text loaded out of memory
 * to a frame read back from an off-screen OpenGL device. The fixture starts the renderer, loads
 * the effects and their atlas through it, and hands out emitters whose single particle is already
 * born. The test places one additive and one alpha-blended emitter side by side, draws both in one
 * frame and compares colours inside and just outside their quads.
 */
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Platform/Gpu/GlDevice.h"
#include "Platform/Particles/Simulator.h"
#include "support/GlDriver.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// One still particle per emitter, 8 pixels wide, half transparent: "glow" adds the atlas's red half onto what
// lies below, "shade" blends its green half over it.
const std::string kEffects = R"(<effects name="draw">
  <atlas file="atlas.png" width="8" height="8">
    <frame name="red" x="0" y="0" w="4" h="8"/>
    <frame name="green" x="4" y="0" w="4" h="8"/>
  </atlas>
  <emitter name="glow" interval2="5000">
    <stream frame="red" blend="add" burst="1" life="5000" size="8"><color value="#ffffff80"/></stream>
  </emitter>
  <emitter name="shade" interval2="5000">
    <stream frame="green" burst="1" life="5000" size="8"><color value="#ffffff80"/></stream>
  </emitter>
</effects>)";

class ParticleDrawTest : public testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;

    void SetUp() override {
        test::KeepGlDriverLoaded();
        mRender = std::make_unique<render::RenderDX9>([this](app::Window*, const gpu::PresentParameters& parameters,
                                                             std::string* error) -> std::unique_ptr<gpu::Device> {
            // The raw pointer is kept before ownership passes to the renderer, since reading
            // pixels needs the OpenGL device itself. It is valid only until TearDown resets
            // mRender.
            std::unique_ptr<gpu::GlDevice> device = gpu::GlDevice::CreateOffscreen(parameters, error);
            mDevice = device.get();
            return device;
        });
        ASSERT_EQ(mRender->InitRender(nullptr, test::ScreenParam(kWidth, kHeight)), QV_OK);
        // The text names atlas.png without a folder, so this relies on mCurrent having changed the
        // working directory already. The renderer must be initialised first, as the atlas becomes
        // a texture in it.
        ASSERT_EQ(mSystem.LoadFromMemory({reinterpret_cast<const uint8_t*>(kEffects.data()), kEffects.size()},
                                         mRender.get()),
                  QV_OK);
        // Loading can succeed without proving that the picture arrived, so the first atlas image
        // is checked as well.
        ASSERT_FALSE(mSystem.GetAtlasImages().at(0).IsEmpty());
    }

    void TearDown() override {
        // Atlas images belong to the renderer's device and have to go before the renderer does.
        mSystem.ReleaseAtlasImages();
        mRender.reset();
    }

    // A playing copy of the effect, its particle born, at (x, y).
    std::unique_ptr<render::ParticleEmitter> Playing(const std::string& name, float x, float y) {
        std::unique_ptr<render::ParticleEmitter> emitter = mSystem.CreateEmitter(name);
        emitter->SetPosition(x, y, 1);
        emitter->SetState(render::PARTICLES_PLAYING);
        // One short step is enough for the burst to emit its particle, and is tiny against the
        // particle's life.
        emitter->Update(0.01f);
        return emitter;
    }

    // The frame drawn over a dark grey background, read back.
    std::vector<uint32_t> Draw(const std::vector<render::ParticleEmitter*>& emitters) {
        return test::DrawFrame(*mRender, *mDevice, {0.25f, 0.25f, 0.25f, 1.f}, [&](render::Graphics& graphics) {
            for (render::ParticleEmitter* emitter : emitters) {
                graphics.DrawParticles(emitter);
            }
        });
    }

    static testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
        // Stops before bits 24 to 31, so alpha is ignored; the colours may differ by two steps, as
        // half strength and the grey background both round.
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
                2) {
                return testing::AssertionFailure() << std::hex << actual << " is not " << expected;
            }
        }
        return testing::AssertionSuccess();
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y * kWidth + x)];
    }

    // Declared first, so the directory is changed before SetUp runs and restored only after the
    // other members are destroyed.
    test::ScopedCurrentDirectory mCurrent{std::string(QV_FIXTURES) + "/particles"};
    std::unique_ptr<render::RenderDX9> mRender;
    gpu::GlDevice* mDevice = nullptr;
    render::ParticleSystem mSystem{std::make_unique<particles::Simulator>()};
};

TEST_F(ParticleDrawTest, IntenseListsAddAndOthersBlendTheirAtlasFrame) {
    const auto glow = Playing("glow", 16, 16);
    const auto shade = Playing("shade", 48, 16);
    // Both quads are 8 pixels wide around their centres: x 12 to 19 and x 44 to 51, y 12 to 19.
    // For the glow, red is 64 + 255 x 128 / 255 = 192 = 0xC0, while green and blue stay at 0x40.
    const std::vector<uint32_t> pixels = Draw({glow.get(), shade.get()});
    // Grey 64 below; red 255 at half strength added, green 255 at half over it.
    EXPECT_TRUE(Near(At(pixels, 16, 16), 0xC04040));
    // Blending halves the grey to 32 = 0x20 in each channel, and green gains 128, giving 160 =
    // 0xA0. Additive drawing would have left red and blue at 0x40.
    EXPECT_TRUE(Near(At(pixels, 48, 16), 0x20A020));
    EXPECT_TRUE(Near(At(pixels, 13, 13), 0xC04040)) << "the quad's inner corner";
    // x = 11 is the first column outside the quad, so a quad that is too wide or shifted left
    // shows here.
    EXPECT_TRUE(Near(At(pixels, 11, 16), 0x404040)) << "left of the 8-pixel quad";
    EXPECT_TRUE(Near(At(pixels, 16, 20 + 1), 0x404040)) << "below it";
    EXPECT_TRUE(Near(At(pixels, 32, 16), 0x404040)) << "between the two";
}

}  // namespace
