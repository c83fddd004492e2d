/*
 * Runs a particles layer from effect library to vertex buffer without a real effect file. The
 * fixture fills a recording library with one emitter and one quad, hands it to a ParticleSystem
 * and keeps a plain pointer to read its call log. The test draws the layer under a moved, half
 * transparent parent, then checks its bounds and the release of its emitter.
 */
#include "Core/Gui/ParticlesLayer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Render/Vertices.h"
#include "Platform/Particles/RecordingLibrary.h"
#include "SceneTestSupport.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A particles layer over an emitter of the recording effect library, which shows one particle at (10, 20).
class ParticlesLayerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        auto library = std::make_unique<particles::RecordingLibrary>();
        // The system takes over the library below, so this pointer is good only as long as mSystem
        // lives.
        mLibrary = library.get();
        mLibrary->top = {{"spark", {}, false}};
        mLibrary->fileName = "fx";
        mLibrary->atlases = {{"source.png", 8, 4}};
        // The quad's corners are given as four x values, then four y values: (10, 20), (12, 20),
        // (12, 22) and (10, 22), in opaque white.
        mLibrary->lists = {{0, true, {{{10, 12, 12, 10}, {20, 20, 22, 22}, {0, 1, 1, 0}, {0, 0, 1, 1}, 0xFFFFFFFF}}}};
        mSystem = std::make_unique<render::ParticleSystem>(std::move(library));
        const std::vector<uint8_t> anyBytes{'x'};
        ASSERT_EQ(mSystem->LoadFromMemory(anyBytes, &mRecording.Render()), QV_OK);
    }

    int Unloads() const {
        const std::vector<std::string>& calls = mLibrary->Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            // rfind with position 0 can match only at the start, which makes this a prefix test
            // that ignores whatever follows the name in the log entry.
            return call.rfind("UnloadEmitter", 0) == 0;
        }));
    }

    test::ScopedCurrentDirectory mCurrent{std::string(QV_FIXTURES) + "/textures/"};
    test::RecordingRender mRecording;
    particles::RecordingLibrary* mLibrary = nullptr;
    std::unique_ptr<render::ParticleSystem> mSystem;
};

TEST_F(ParticlesLayerTest, DrawsTheParticlesUnderItsTransformAlwaysAlphaBlended) {
    layer::Layer parent;
    // The flag hands the released emitter to the layer, which has to delete it; the last check of
    // the test relies on that.
    layer::ParticlesLayer particles(mSystem->CreateEmitter("spark").release(), true);
    particles.GetEmitter()->SetState(render::PARTICLES_PLAYING);
    parent.AddChild(&particles);
    parent.SetPosition({100, 0, 0});
    parent.SetOpacity(0.5f);
    particles.SetAdditive(true);

    ASSERT_EQ(mRecording.Render().BeginScene(), QV_OK);
    render::Graphics graphics(&mRecording.Render());
    ASSERT_EQ(parent.Draw(&graphics), QV_OK);
    const render::Buffer* buffer = mRecording.Render().GetVertexCache<render::SVertex2D>()->GetMain();
    ASSERT_EQ(buffer->GetUsed(), 4u);
    const auto* vertices = reinterpret_cast<const render::SVertex2D*>(test::BufferBytes(buffer));
    // The parent's 100 plus the particle's 10 gives 110. Vertices are stored half a pixel lower,
    // at 109.5, hence the 0.5 added back.
    EXPECT_EQ(vertices[0].x + 0.5f, 110.f);
    // The parent's opacity of 0.5 times 255 is 127.5, cut down to 0x7F.
    EXPECT_EQ(vertices[0].diff >> 24, 0x7Fu) << "the effective opacity";
    EXPECT_FLOAT_EQ(graphics.GetColor().a, 1.f) << "the context's colour is put back";
    mRecording.Render().EndScene();

    test::RecordingLayer owner("owner", nullptr);
    owner.SetBox(0, 0, 200, 100);
    owner.AddChild(&particles);
    particles.UpdateSubtreeBounds();
    EXPECT_TRUE(layer::IsEmptyBox(particles.GetOwnBox())) << "no box of its own: never hit";

    const int before = Unloads();
    particles.SetEmitter(nullptr, false);
    EXPECT_EQ(Unloads(), before + 1) << "the owned emitter went when replaced";
}

}  // namespace
