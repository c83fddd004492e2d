/*
 * Drives ParticleSystem and its emitters over a RecordingLibrary, which writes down emitter calls
 * as lines of text and answers from fields the tests fill in. A usual test sets those fields,
 * takes a copy of the one prototype through Spark(), changes the copy and compares the lines
 * written since the last clear. The prototype gets handle 1 and the copy 2, which is why most
 * expected lines name 2. The drawing tests go on through Graphics and read back what was drawn.
 */
#include "Core/Math/BoundingBox.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/IndexBuffer.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Render/Vertices.h"
#include "Platform/Particles/RecordingLibrary.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using particles::RecordingLibrary;
using render::ParticleEmitter;
using render::ParticleSystem;
using Lines = std::vector<std::string>;
using Entry = RecordingLibrary::Entry;

const std::string kTextures = std::string(QV_FIXTURES) + "/textures/";
const std::vector<uint8_t> kAnyBytes{'x'};

Entry Emitter(const std::string& name) {
    return {name, {}, false};
}

Entry Folder(const std::string& name, std::vector<Entry> children) {
    return {name, std::move(children), true};
}

// A particle whose quad spans (x, y) to (x + 2, y + 2) over the whole atlas.
particles::ParticleVertexes Particle(float x, float y, uint32_t color) {
    return {{x, x + 2, x + 2, x}, {y, y, y + 2, y + 2}, {0, 1, 1, 0}, {0, 0, 1, 1}, color};
}

class ParticleSystemTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        MakeSystem();
    }

    // A system over a fresh library holding the emitter "spark" and two atlases, the second missing.
    void MakeSystem() {
        auto library = std::make_unique<RecordingLibrary>();
        // The pointer is taken before the move, since the system owns the library afterwards. It
        // stays good only until mSystem is replaced, and each call of this method sets it anew.
        mLibrary = library.get();
        mSystem = std::make_unique<ParticleSystem>(std::move(library));
        mLibrary->top = {Emitter("spark")};
        mLibrary->fileName = "fx";
        mLibrary->atlases = {{"source.png", 8, 4}, {"missing.png", 8, 8}};
    }

    render::RenderDX9& Render() { return mRecording.Render(); }

    // A stopped copy of "spark", with the calls so far cleared.
    std::unique_ptr<ParticleEmitter> Spark() {
        // EXPECT is used because ASSERT returns without a value, which a function with a result
        // does not allow.
        EXPECT_EQ(mSystem->LoadFromMemory(kAnyBytes, &Render()), QV_OK);
        std::unique_ptr<ParticleEmitter> emitter = mSystem->CreateEmitter("spark");
        mLibrary->ClearCalls();
        return emitter;
    }

    // Emitter calls since the last check.
    Lines TakeCalls() {
        Lines calls = mLibrary->Calls();
        mLibrary->ClearCalls();
        return calls;
    }

    Lines DrawCommands() {
        Lines draws;
        for (const std::string& line : test::RecordedCommands(Render())) {
            // rfind from position 0 is a test for a prefix, so just the blend and draw commands
            // are kept, in their recorded order.
            if (line.rfind("SetBlendMode", 0) == 0 || line.rfind("DrawIndexed", 0) == 0) {
                draws.push_back(line);
            }
        }
        return draws;
    }

    // The order of the fields matters: they are built from the top, so the directory is set before
    // the render exists, and destroyed from the bottom, so the system goes while the render is
    // still there.
    test::ScopedCurrentDirectory mCurrent{kTextures};
    test::RecordingRender mRecording;
    RecordingLibrary* mLibrary = nullptr;
    std::unique_ptr<ParticleSystem> mSystem;
};

TEST_F(ParticleSystemTest, LoadingWalksEveryFolderAndALaterNameReplacesTheEarlier) {
    // The walk goes depth first and hands out handles in that order: a is 1, b is 2, the inner a
    // is 3 and c is 4. The second a is loaded and set up before handle 1 is unloaded, which leaves
    // 4 - 1 = 3 prototypes. Every folder entered, the unnamed top one included, is left with "..",
    // hence three of them.
    mLibrary->top = {Emitter("a"), Folder("inner", {Emitter("b"), Folder("deeper", {Emitter("a")})}), Emitter("c")};
    mSystem->SetLoopSetting(1);
    ASSERT_EQ(mSystem->LoadFromMemory(kAnyBytes, &Render()), QV_OK);
    EXPECT_EQ(mLibrary->Calls(), (Lines{
                                     "SetCurrentFolder ",
                                     "LoadEmitter a 1", "SetInterpolationMode 1 1", "SetLoopMode 1 1",
                                     "SetCurrentFolder inner",
                                     "LoadEmitter b 2", "SetInterpolationMode 2 1", "SetLoopMode 2 1",
                                     "SetCurrentFolder deeper",
                                     "LoadEmitter a 3", "SetInterpolationMode 3 1", "SetLoopMode 3 1",
                                     "UnloadEmitter 1",
                                     "SetCurrentFolder ..",
                                     "SetCurrentFolder ..",
                                     "LoadEmitter c 4", "SetInterpolationMode 4 1", "SetLoopMode 4 1",
                                     "SetCurrentFolder ..",
                                 }));
    EXPECT_EQ(mSystem->GetPrototypeCount(), 3u);
    EXPECT_EQ(mLibrary->LiveEmitters(), 3u) << "the replaced prototype is gone from the library";

    // Particle lists name their atlas by its place in this vector, so dropping the failed one
    // would shift the numbers of those behind it.
    const std::vector<render::Image>& atlases = mSystem->GetAtlasImages();
    ASSERT_EQ(atlases.size(), 2u) << "a failed atlas keeps its place";
    EXPECT_EQ(atlases[0].GetWidth(), 8);
    EXPECT_TRUE(atlases[1].IsEmpty());
    mSystem->ReleaseAtlasImages();
    EXPECT_TRUE(mSystem->GetAtlasImages().empty());
}

TEST_F(ParticleSystemTest, InterpolationSettingZeroLeavesTheEmitterAlone) {
    for (const int setting : {0, 1, 7}) {
        mLibrary->ClearCalls();
        mSystem->SetInterpolationSetting(setting);
        ASSERT_EQ(mSystem->LoadFromMemory(kAnyBytes, nullptr), QV_OK);
        const Lines calls = mLibrary->Calls();
        const auto set = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("SetInterpolationMode", 0) == 0;
        });
        // Setting 0 makes no call at all, 1 sends mode 1 and another value, here 7, sends mode 0.
        // The mode is in the last two characters of the line, such as " 1" in
        // "SetInterpolationMode 1 1".
        const std::string expected = setting == 0 ? "" : setting == 1 ? " 1" : " 0";
        EXPECT_EQ(set == calls.end() ? "" : set->substr(set->size() - 2), expected) << setting;
    }
}

TEST_F(ParticleSystemTest, AFileThatDoesNotOpenLoadsNothing) {
    mLibrary->openFails = true;
    EXPECT_EQ(mSystem->LoadFromMemory(kAnyBytes, &Render()), QV_FAIL);
    EXPECT_EQ(mSystem->GetPrototypeCount(), 0u);
    EXPECT_TRUE(mSystem->GetAtlasImages().empty());
}

TEST_F(ParticleSystemTest, CreateEmitterCopiesThePrototypeOrGivesNullWithALogLine) {
    test::LogLines& log = test::CaptureMainLog();
    ASSERT_EQ(mSystem->LoadFromMemory(kAnyBytes, &Render()), QV_OK);
    mLibrary->ClearCalls();
    log.Clear();
    EXPECT_EQ(mSystem->CreateEmitter("nothing"), nullptr);
    ASSERT_EQ(log.text.size(), 1u);
    EXPECT_NE(log.text[0].find("nothing"), std::string::npos) << log.text[0];

    std::unique_ptr<ParticleEmitter> copy = mSystem->CreateEmitter("spark");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetState(), render::PARTICLES_STOPPED);
    EXPECT_EQ(copy->GetFileName(), "fx") << "the file has textures";
    EXPECT_TRUE(copy->HasAtlas());
    copy.reset();
    EXPECT_EQ(TakeCalls(), (Lines{"DuplicateEmitter 1 2", "UnloadEmitter 2"}));
}

TEST_F(ParticleSystemTest, StateChangesFollowTheIntervalAndInterruptRules) {
    // Three rules show in the rows. On playing or interrupting, an emitter is sent to its interval
    // if it was stopped or the library says it is outside. The interrupt flag is cleared before
    // that move when playing again, but set after it when interrupting. Stop is sent for a playing
    // emitter, not for one already interrupted.
    const struct {
        const char* what;
        std::vector<int> before;  // states set first, calls not checked
        bool inInterval;
        int state;
        Lines calls;
    } cases[] = {
        {"play from stopped", {}, true, 1, {"EmitterToInterval1 2 1"}},
        {"play twice", {1}, true, 1, {}},
        {"play again when outside the interval", {2}, false, 1, {"SetInterrupt 2 0", "EmitterToInterval1 2 1"}},
        {"interrupt while inside", {1}, true, 2, {"SetInterrupt 2 1"}},
        {"interrupt while outside", {1}, false, 2, {"EmitterToInterval1 2 1", "SetInterrupt 2 1"}},
        {"interrupt from stopped", {}, true, 2, {"EmitterToInterval1 2 1", "SetInterrupt 2 1"}},
        {"stop a playing one", {1}, true, 0, {"Stop 2"}},
        {"stop an interrupted one", {2}, true, 0, {}},
        {"a value of its own", {1}, true, 5, {}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ParticleEmitter> emitter = Spark();
        for (const int state : c.before) {
            emitter->SetState(state);
        }
        // Set after the earlier states, so that it affects just the change under test.
        mLibrary->inInterval = c.inInterval;
        mLibrary->ClearCalls();
        emitter->SetState(c.state);
        EXPECT_EQ(TakeCalls(), c.calls) << c.what;
        EXPECT_EQ(emitter->GetState(), c.state) << c.what;
        // The emitter has to go first: on destruction it calls the library, which dies with the
        // old system. The new library starts again at handle 1, as the expected lines need.
        emitter.reset();
        MakeSystem();
    }
}

TEST_F(ParticleSystemTest, RestartJumpsToTheIntervalOrToTheStart) {
    std::unique_ptr<ParticleEmitter> emitter = Spark();
    // With no interval 1 the emitter is put back to its start with Restart, and the interval line
    // after it comes from the change to playing. Once hasInterval1 is set, the move to the
    // interval is the whole jump and no Restart is sent.
    emitter->Restart();
    EXPECT_EQ(TakeCalls(), (Lines{"Restart 2", "EmitterToInterval1 2 1"})) << "from stopped, it also starts";
    EXPECT_EQ(emitter->GetState(), render::PARTICLES_PLAYING);
    mLibrary->hasInterval1 = true;
    emitter->Restart();
    EXPECT_EQ(TakeCalls(), (Lines{"EmitterToInterval1 2 1"})) << "already playing";
}

TEST_F(ParticleSystemTest, LoopModesOutsideOneAndTwoBecomeZero) {
    std::unique_ptr<ParticleEmitter> emitter = Spark();
    for (const int mode : {0, 1, 2, 5, -1}) {
        emitter->SetLoopMode(mode);
    }
    EXPECT_EQ(TakeCalls(), (Lines{"SetLoopMode 2 0", "SetLoopMode 2 1", "SetLoopMode 2 2", "SetLoopMode 2 0",
                                  "SetLoopMode 2 0"}));
}

TEST_F(ParticleSystemTest, PositionAndDirectionReachTheLibrary) {
    std::unique_ptr<ParticleEmitter> emitter = Spark();
    emitter->SetPosition(12.5f, -3.f, 1);
    emitter->SetDirection(-180.f);
    EXPECT_EQ(TakeCalls(), (Lines{"SetEmitterPositionMode 2 1", "SetEmitterPosition 2 12.5 -3",
                                  "SetEmitterDirection 2 -180"}));
    float x = 0;
    float y = 0;
    emitter->GetPosition(x, y);
    EXPECT_EQ(x, 12.5f);
    EXPECT_EQ(y, -3.f);
}

TEST_F(ParticleSystemTest, UpdateStepsAndStopsAtTheEnd) {
    std::unique_ptr<ParticleEmitter> emitter = Spark();
    EXPECT_EQ(emitter->Update(0.5f), render::PARTICLES_STOPPED);
    EXPECT_EQ(TakeCalls(), Lines{}) << "a stopped emitter is not stepped";

    emitter->SetState(1);
    mLibrary->ClearCalls();
    // The library's answers in order: true for still running, false for ended. Each 0.25 s step
    // arrives as 250 ms, and the false makes a playing emitter send Stop.
    mLibrary->updateResults = {true, false};
    EXPECT_EQ(emitter->Update(0.25f), render::PARTICLES_PLAYING);
    EXPECT_EQ(emitter->Update(0.25f), render::PARTICLES_STOPPED);
    EXPECT_EQ(TakeCalls(), (Lines{"Update 2 250", "Update 2 250", "Stop 2"})) << "steps in ms when interpolating";

    emitter->SetState(2);
    mLibrary->ClearCalls();
    mLibrary->updateResults = {false};
    EXPECT_EQ(emitter->Update(0.25f), render::PARTICLES_STOPPED);
    EXPECT_EQ(TakeCalls(), (Lines{"Update 2 250"})) << "an interrupted emitter that ended is not stopped again";
}

TEST_F(ParticleSystemTest, WithoutInterpolationTheEmitterTakesItsOwnStep) {
    // This has to come before Spark(), because the setting is applied when the file is loaded.
    mSystem->SetInterpolationSetting(2);
    std::unique_ptr<ParticleEmitter> emitter = Spark();
    emitter->SetState(1);
    mLibrary->ClearCalls();
    emitter->Update(0.5f);
    EXPECT_EQ(TakeCalls(), (Lines{"Update 2 20"}));
}

TEST_F(ParticleSystemTest, DrawingSendsEveryListWithItsBlendAndRestoresTheContextBlend) {
    // Each list gives its atlas number, the flag that picks the blend mode, and its particles.
    mLibrary->lists = {
        {0, true, {Particle(10, 20, 0xFF00FF00), Particle(30, 40, 0xFFFFFFFF)}},
        {1, false, {Particle(0, 0, 0xFFFFFFFF)}},   // its atlas did not load
        {7, false, {Particle(0, 0, 0xFFFFFFFF)}},   // no such atlas
        {0, false, {Particle(50, 60, 0xFFFFFFFF)}},
    };
    std::unique_ptr<ParticleEmitter> emitter = Spark();
    ASSERT_EQ(Render().BeginScene(), QV_OK);
    render::Graphics graphics(&Render());
    graphics.SetColorRGBA(1.f, 0.5f, 1.f, 1.f);
    int count = -1;
    {
        // The out pointers are set after DrawParticles has returned, so the drawing waits until
        // the object goes out of scope; the block ends its life before the count is read.
        auto draw = graphics.DrawParticles(emitter.get());
        draw->mCount = &count;
    }
    EXPECT_EQ(count, 0) << "a stopped emitter draws nothing";

    emitter->SetState(1);
    math::BoundingBox bounds;
    math::BoundingBox moved;
    math::Transform2D shift;
    shift.Translate(100, 0);
    {
        auto draw = graphics.DrawParticles(emitter.get()).Transform(shift);
        draw->mCount = &count;
        draw->mBounds = &bounds;
        draw->mTransformedBounds = &moved;
    }
    // Two particles come from the first list and one from the last. The skipped lists sit at (0,
    // 0) and would pull the minimum down to 0; the maximum y is 60 + 2 = 62. Moved by 100, x runs
    // from 10 + 100 = 110 to 52 + 100 = 152.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(graphics.GetState().mBlendMode, render::BLEND_ALPHA);
    EXPECT_EQ(bounds.min.x, 10.f) << "the lists that were skipped are not in the bounds";
    EXPECT_EQ(bounds.max.y, 62.f);
    EXPECT_EQ(moved.min.x, 110.f);
    EXPECT_EQ(moved.max.x, 152.f);

    const render::Buffer* buffer = Render().GetVertexCache<render::SVertex2D>()->GetMain();
    const auto* vertices = reinterpret_cast<const render::SVertex2D*>(test::BufferBytes(buffer));
    // 10 + 100 - 0.5 = 109.5; the half pixel is taken off the vertices but not off the moved
    // bounds, which start at 110.
    EXPECT_EQ(vertices[0].x, 109.5f) << "chain, then half pixel";
    // Green is 0xFF times 0.5 = 127.5, cut to 0x7F. Vertex 4, checked next, is the first corner of
    // the second particle.
    EXPECT_EQ(vertices[0].diff, 0xFF007F00u) << "particle colour times the context's";
    EXPECT_EQ(vertices[4].diff, 0xFFFF7FFFu);
    EXPECT_EQ(vertices[0].spec, 0xFFFFFFFFu);
    const render::Buffer* indexBuffer = Render().GetIndexCache32()->GetMain();
    const auto* indices = reinterpret_cast<const uint32_t*>(test::BufferBytes(indexBuffer));
    EXPECT_EQ((std::vector<uint32_t>(indices, indices + 12)), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    Render().EndScene();
    // The last four numbers are the first index, triangle count, first vertex and vertex count.
    // The first list's two quads take 12 indices, 4 triangles and 8 vertices, so the last list
    // starts at index 12 and vertex 8.
    EXPECT_EQ(DrawCommands(), (Lines{"SetBlendMode 2", "DrawIndexed 3 4 0 4 0 8", "SetBlendMode 1",
                                     "DrawIndexed 3 4 12 2 8 4"}));
}

TEST_F(ParticleSystemTest, AnEmitterOutsideItsIntervalDrawsNothing) {
    mLibrary->lists = {{0, false, {Particle(0, 0, 0xFFFFFFFF)}}};
    std::unique_ptr<ParticleEmitter> emitter = Spark();
    emitter->SetState(1);
    // Changed after SetState, so the emitter is in the playing state and the interval alone keeps
    // it from drawing.
    mLibrary->inInterval = false;
    ASSERT_EQ(Render().BeginScene(), QV_OK);
    render::Graphics graphics(&Render());
    int count = -1;
    graphics.DrawParticles(emitter.get())->mCount = &count;
    EXPECT_EQ(count, 0);
}

}  // namespace
