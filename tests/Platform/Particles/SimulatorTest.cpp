/*
 * Plays the effects of one in-memory file through the simulator and checks what can be seen from
 * outside: live counts, emitter time and the quads handed out for drawing. A test loads an emitter
 * by folder and name, sets its modes, advances it with Update in milliseconds, and reads quads
 * list by list. Seeds are fixed, so two simulators given the same calls can be compared exactly.
 * Update returns true while an emitter still has something to play, and many loops here run until
 * it turns false.
 */
#include "Platform/Particles/Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using particles::EmitterHandle;
using particles::Simulator;

// A 64 x 32 atlas with one frame, and emitters that show one behaviour each.
const std::string kEffects = R"(<effects name="test">
  <atlas file="test.png" width="64" height="32"><frame name="dot" x="32" y="0" w="32" h="32"/></atlas>
  <emitter name="once" interval2="500">
    <stream frame="dot" rate="100" life="200 300" speed="10 40" capacity="256"/>
  </emitter>
  <folder name="map">
    <emitter name="loop" interval2="1000">
      <stream frame="dot" rate="200" life="300 500" speed="20 60" capacity="512" blend="add"/>
    </emitter>
    <folder name="inner"><emitter name="still" interval2="2000">
      <stream frame="dot" burst="1" life="1000" size="4"/>
    </emitter></folder>
    <emitter name="arrow" interval2="2000">
      <stream frame="dot" burst="1" life="1000" speed="100" spread="0"/>
    </emitter>
  </folder>
  <emitter name="fog" interval1="1500" interval2="4000">
    <stream frame="dot" rate="20" life="2000" capacity="128"/>
  </emitter>
  <emitter name="hard" interval2="1000">
    <stream frame="dot" rate="2000" life="400 600" speed="0 500" gravity="0 900" drag="30" capacity="4096"/>
  </emitter>
</effects>)";

class SimulatorTest : public testing::Test {
protected:
    void SetUp() override {
        // A file handle above 0 means success. Each test has its own fixture, so each one starts
        // with a fresh simulator and no emitters.
        mFile = mSimulator.OpenFileInMemory({reinterpret_cast<const uint8_t*>(kEffects.data()), kEffects.size()});
        ASSERT_GT(mFile, 0) << mSimulator.GetLastError();
    }

    // The emitter of that name in the folder ("" for the top one), playing once with interpolation.
    EmitterHandle Load(const std::string& name, const std::vector<std::string>& folders = {}) {
        // Goes back to the top first, since the current folder is state kept between calls, then
        // steps down one level at a time. The last folder stays current after Load returns.
        mSimulator.SetCurrentFolder(mFile, "");
        for (const std::string& folder : folders) {
            EXPECT_TRUE(mSimulator.SetCurrentFolder(mFile, folder)) << folder;
        }
        const EmitterHandle emitter = mSimulator.LoadEmitter(mFile, name);
        EXPECT_NE(emitter, 0u) << name;
        mSimulator.SetInterpolationMode(emitter, true);
        return emitter;
    }

    // Find gives null for an unloaded handle, so this needs one that is still loaded.
    uint32_t Live(EmitterHandle emitter) const { return mSimulator.Find(emitter)->LiveCount(); }

    // Every particle's quad, list by list.
    std::vector<particles::ParticleVertexes> Quads(EmitterHandle emitter) { return QuadsOf(mSimulator, emitter); }

    // Static and given its simulator, so that a test can read a second one in the same way. A list
    // with no particles marks the end, and each list is drained before the next is requested.
    static std::vector<particles::ParticleVertexes> QuadsOf(Simulator& simulator, EmitterHandle emitter) {
        std::vector<particles::ParticleVertexes> quads;
        particles::RenderedList list;
        for (simulator.CreateFirstRenderedParticlesList(emitter, list); list.particleCount > 0;
             simulator.CreateNextRenderedParticlesList(list)) {
            particles::ParticleVertexes quad;
            while (simulator.GetNextParticleVertexes(list, quad)) {
                quads.push_back(quad);
            }
        }
        return quads;
    }

    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre whatever the quad's
    // size or rotation.
    static float CentreX(const particles::ParticleVertexes& q) { return (q.x[0] + q.x[2]) / 2; }
    static float CentreY(const particles::ParticleVertexes& q) { return (q.y[0] + q.y[2]) / 2; }

    Simulator mSimulator{42};
    particles::FileHandle mFile = 0;
};

TEST_F(SimulatorTest, TheFolderWalkListsEntriesInFileOrder) {
    particles::FindRecord top;
    std::vector<std::string> seen;
    ASSERT_TRUE(mSimulator.SetCurrentFolder(mFile, ""));
    // The position of the walk is kept in the record, but the folder being walked is the
    // simulator's current one. That is why the inner walk must step back with ".." before the
    // outer FindNext.
    for (bool found = mSimulator.FindFirst(mFile, top); found; found = mSimulator.FindNext(mFile, top)) {
        seen.push_back(top.name + (top.isFolder ? "/" : ""));
        if (top.isFolder) {
            // A nested walk keeps its own place; the outer one goes on where it was.
            ASSERT_TRUE(mSimulator.SetCurrentFolder(mFile, top.name));
            particles::FindRecord inner;
            for (bool more = mSimulator.FindFirst(mFile, inner); more; more = mSimulator.FindNext(mFile, inner)) {
                seen.push_back("  " + inner.name);
            }
            mSimulator.SetCurrentFolder(mFile, "..");
        }
    }
    // Nested names are indented and get no slash, so "inner" appears plain although it is a
    // folder.
    EXPECT_EQ(seen, (std::vector<std::string>{"once", "map/", "  loop", "  inner", "  arrow", "fog", "hard"}));
    EXPECT_FALSE(mSimulator.SetCurrentFolder(mFile, "nowhere"));
    EXPECT_EQ(mSimulator.LoadEmitter(mFile, "loop"), 0u) << "only the current folder is searched";
    EXPECT_EQ(mSimulator.GetFileName(mFile), "test");
    particles::AtlasRecord atlas;
    ASSERT_EQ(mSimulator.GetStaticAtlasCount(mFile), 1);
    ASSERT_TRUE(mSimulator.GetStaticAtlas(mFile, 0, atlas));
    EXPECT_EQ(atlas.fileName, "test.png");
    EXPECT_FALSE(mSimulator.GetStaticAtlas(mFile, 1, atlas));
}

TEST_F(SimulatorTest, PlayingOnceEndsAfterTheIntervalAndTheLastParticle) {
    const EmitterHandle emitter = Load("once");
    float elapsed = 0;
    uint32_t most = 0;
    // The call that returns false is not counted, so elapsed is the time up to the last working
    // update.
    while (mSimulator.Update(emitter, 16.f)) {
        elapsed += 16.f;
        most = std::max(most, Live(emitter));
        ASSERT_LT(elapsed, 5000.f) << "never ended";
    }
    // At 100 births a second and lives of about 0.25 s, some 25 particles are alive at once; 10 is
    // a loose lower bound.
    EXPECT_GT(most, 10u);
    EXPECT_GE(elapsed, 500.f);
    // The worst case is a birth at the very end of the 500 ms interval with the longest life of
    // 300 ms, plus one step of rounding.
    EXPECT_LE(elapsed, 500.f + 300.f + 16.f);
    EXPECT_EQ(Live(emitter), 0u);
    EXPECT_FALSE(mSimulator.InInterval(emitter));
    EXPECT_FALSE(mSimulator.Update(emitter, 16.f)) << "it stays ended";
}

TEST_F(SimulatorTest, ALoopEndsOnlyOnceInterruptedAndItsParticlesAreGone) {
    const EmitterHandle emitter = Load("loop", {"map"});
    mSimulator.SetLoopMode(emitter, particles::LOOP_REPEAT);
    // 600 frames of 16 ms are 9600 ms, more than nine passes of the 1000 ms interval, so the loop
    // has clearly repeated.
    for (int frame = 0; frame < 600; ++frame) {
        ASSERT_TRUE(mSimulator.Update(emitter, 16.f)) << frame;
    }
    const uint32_t live = Live(emitter);
    EXPECT_GT(live, 40u);
    mSimulator.SetInterrupt(emitter, true);
    uint32_t before = live;
    int frames = 0;
    // After the interrupt no particle is born, so the count can just fall, and the emitter must
    // end within the longest life of 500 ms plus one frame.
    while (mSimulator.Update(emitter, 16.f)) {
        EXPECT_LE(Live(emitter), before) << "no births while interrupted";
        before = Live(emitter);
        ++frames;
    }
    EXPECT_GT(before, 0u) << "the update before the end still had particles";
    EXPECT_EQ(Live(emitter), 0u);
    EXPECT_LE(frames * 16, 500 + 16) << "the longest life";
}

TEST_F(SimulatorTest, LongStepsStayBoundedAndMatchShortOnes) {
    const EmitterHandle jumped = Load("hard");
    // Copied before either has been updated, so both start from the same state.
    const EmitterHandle stepped = mSimulator.DuplicateEmitter(jumped);
    mSimulator.SetLoopMode(jumped, particles::LOOP_REPEAT);
    mSimulator.SetLoopMode(stepped, particles::LOOP_REPEAT);
    ASSERT_TRUE(mSimulator.Update(jumped, 3500.f));
    // 175 steps of 20 ms add up to the 3500 ms of the single jump, so the two emitters should end
    // at the same time within the pass.
    for (int i = 0; i < 175; ++i) {
        ASSERT_TRUE(mSimulator.Update(stepped, 20.f));
    }
    // Births of 2000 a second living 0.5 s on average: about 1000 either way.
    EXPECT_NEAR(Live(jumped), 1000.0, 100.0);
    EXPECT_NEAR(Live(stepped), 1000.0, 100.0);
    EXPECT_NEAR(mSimulator.Find(jumped)->GetTime(), mSimulator.Find(stepped)->GetTime(), 0.5f);
    // 1.0e9 ms is more than eleven days. Simulating it step by step would take far too long, and
    // the checks below make sure that shortening it still leaves a bounded count, finite positions
    // and a time inside the pass.
    ASSERT_TRUE(mSimulator.Update(jumped, 1.0e9f)) << "a step of days costs what 3.5 s costs";
    EXPECT_LE(Live(jumped), 4096u);
    for (const auto& quad : Quads(jumped)) {
        ASSERT_TRUE(std::isfinite(quad.x[0]) && std::isfinite(quad.y[2]));
    }
    const float time = mSimulator.Find(jumped)->GetTime();
    EXPECT_GE(time, 0.f);
    EXPECT_LT(time, 1000.f);
}

TEST_F(SimulatorTest, TheSameSeedReplaysTheSameParticles) {
    Simulator other(42);
    const particles::FileHandle file =
        other.OpenFileInMemory({reinterpret_cast<const uint8_t*>(kEffects.data()), kEffects.size()});
    // Both simulators load this emitter first, so both draw the same random numbers. An extra load
    // or duplicate on one side alone would break the match.
    const EmitterHandle mine = Load("once");
    const EmitterHandle theirs = other.LoadEmitter(file, "once");
    other.SetInterpolationMode(theirs, true);
    for (int i = 0; i < 10; ++i) {
        mSimulator.Update(mine, 16.f);
        other.Update(theirs, 16.f);
    }
    const auto a = Quads(mine);
    particles::RenderedList list;
    other.CreateFirstRenderedParticlesList(theirs, list);
    // The emitter has a single stream, so its first list is expected to hold all of its particles.
    // With more streams the lists would have to be walked as QuadsOf does.
    ASSERT_EQ(list.particleCount, a.size());
    for (const auto& quad : a) {
        particles::ParticleVertexes q;
        ASSERT_TRUE(other.GetNextParticleVertexes(list, q));
        // Compared for exact equality, with no tolerance: the same seed and the same steps must
        // give identical floats.
        EXPECT_EQ(q.x[0], quad.x[0]);
        EXPECT_EQ(q.color, quad.color);
    }
}

TEST_F(SimulatorTest, ReplayLoopsRepeatTheirPassesWhileRepeatLoopsVary) {
    const auto centres = [this](EmitterHandle emitter) {
        std::vector<float> xs;
        for (const auto& quad : Quads(emitter)) {
            xs.push_back(CentreX(quad));
        }
        // Sorted so that the comparison depends on where the particles are and not on the order in
        // which they are listed.
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    for (const int mode : {particles::LOOP_REPEAT, particles::LOOP_REPLAY}) {
        const EmitterHandle emitter = Load("loop", {"map"});
        mSimulator.SetLoopMode(emitter, mode);
        // Steps that divide the pass, so that every pass is cut the same way.
        for (int i = 0; i < 52; ++i) {
            mSimulator.Update(emitter, 20.f);
        }
        const std::vector<float> first = centres(emitter);  // 40 ms into the second pass
        // Fifty steps of 20 ms are exactly one pass, so both samples fall at the same point of it.
        // Lives of 300 to 500 ms also mean that the samples include particles born late in the
        // pass before.
        for (int i = 0; i < 50; ++i) {
            mSimulator.Update(emitter, 20.f);
        }
        const std::vector<float> second = centres(emitter);  // 40 ms into the third
        ASSERT_FALSE(first.empty());
        if (mode == particles::LOOP_REPLAY) {
            EXPECT_EQ(first, second);
        } else {
            EXPECT_NE(first, second);
        }
    }
}

TEST_F(SimulatorTest, PositionModesDecideWhetherLiveParticlesFollow) {
    const EmitterHandle emitter = Load("still", {"map", "inner"});
    // One short update gives birth to the single particle. No later update follows, so any change
    // in its position comes from the calls that move the emitter.
    mSimulator.Update(emitter, 10.f);
    ASSERT_EQ(Quads(emitter).size(), 1u);
    EXPECT_FLOAT_EQ(CentreX(Quads(emitter)[0]), 0.f);
    mSimulator.SetEmitterPositionMode(emitter, particles::POSITION_MOVES_EFFECT);
    // In this mode the live particle is carried along by the full offset, from 0 to 100.
    mSimulator.SetEmitterPosition(emitter, 100.f, 50.f);
    EXPECT_FLOAT_EQ(CentreX(Quads(emitter)[0]), 100.f);
    mSimulator.SetEmitterPositionMode(emitter, particles::POSITION_MOVES_SOURCE);
    // Now the source alone moves: the particle keeps its 100 while GetEmitterPosition already
    // reports 300.
    mSimulator.SetEmitterPosition(emitter, 300.f, 50.f);
    EXPECT_FLOAT_EQ(CentreX(Quads(emitter)[0]), 100.f) << "a trail stays behind";
    float x = 0;
    float y = 0;
    mSimulator.GetEmitterPosition(emitter, x, y);
    EXPECT_EQ(x, 300.f);
    EXPECT_EQ(y, 50.f);
}

TEST_F(SimulatorTest, DirectionTurnsTheEmissionInDegrees) {
    const struct {
        float degrees;
        // The expected centre after 0.1 s at 100 px/s, so 10 px from the origin. Zero degrees
        // points along +y and 90 along +x.
        float x, y;
    } cases[] = {{0, 0, 10}, {90, 10, 0}, {-180, 0, -10}};
    for (const auto& c : cases) {
        const EmitterHandle emitter = Load("arrow", {"map"});
        mSimulator.SetEmitterDirection(emitter, &c.degrees);
        // The particle is born in this first step. At 100 px/s it can cover at most 0.1 px in the
        // millisecond, which the tolerance of 0.2 absorbs.
        mSimulator.Update(emitter, 1.f);   // born
        mSimulator.Update(emitter, 100.f);  // 100 px/s for 0.1 s
        const auto quads = Quads(emitter);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(CentreX(quads[0]), c.x, 0.2f) << c.degrees;
        EXPECT_NEAR(CentreY(quads[0]), c.y, 0.2f) << c.degrees;
    }
}

TEST_F(SimulatorTest, TheTimeBeforeTheIntervalRunsUnseen) {
    const EmitterHandle emitter = Load("fog");
    // True because the file gives this emitter an interval1 of 1500; "once", checked at the end,
    // has none.
    EXPECT_TRUE(mSimulator.IsInterval1(emitter));
    EXPECT_FALSE(mSimulator.InInterval(emitter));
    // Jumps to the start of the visible interval. The 1500 ms skipped are still simulated: 20
    // births a second make about 30 particles, and with lives of 2000 ms none has died yet.
    mSimulator.EmitterToInterval1(emitter, 1.f);
    EXPECT_TRUE(mSimulator.InInterval(emitter));
    EXPECT_GT(Live(emitter), 20u) << "the fog is out already";
    // Goes back to the time before the interval and clears the particles the jump had produced.
    mSimulator.Restart(emitter);
    EXPECT_FALSE(mSimulator.InInterval(emitter));
    EXPECT_EQ(Live(emitter), 0u);
    EXPECT_FALSE(mSimulator.IsInterval1(Load("once")));
}

TEST_F(SimulatorTest, CopiesRunOnTheirOwnAndStopClears) {
    const EmitterHandle original = Load("loop", {"map"});
    mSimulator.Update(original, 200.f);
    const EmitterHandle copy = mSimulator.DuplicateEmitter(original);
    // A duplicate taken in mid-play has as many live particles as its source, and from then on
    // keeps its own time.
    EXPECT_EQ(Live(copy), Live(original));
    mSimulator.Update(copy, 100.f);
    EXPECT_NE(mSimulator.Find(copy)->GetTime(), mSimulator.Find(original)->GetTime());
    // Stop removes the particles at once, unlike an interrupt, which lets them live out their
    // time.
    mSimulator.Stop(original);
    EXPECT_EQ(Live(original), 0u);
    EXPECT_FALSE(mSimulator.Update(original, 16.f));
    EXPECT_TRUE(mSimulator.Update(copy, 16.f));
    mSimulator.UnloadEmitter(original);
    EXPECT_EQ(mSimulator.Find(original), nullptr);
    EXPECT_FALSE(mSimulator.Update(original, 16.f)) << "an unloaded handle does nothing";

    particles::RenderedList list;
    mSimulator.CreateFirstRenderedParticlesList(copy, list);
    // Comes from blend="add" on the stream.
    EXPECT_TRUE(list.intense);
    const auto quads = Quads(copy);
    ASSERT_FALSE(quads.empty());
    // The frame starts at x = 32 in an atlas 64 wide and is 32 wide, so u runs from 32 / 64 = 0.5
    // to 1.
    EXPECT_EQ(quads[0].u[0], 0.5f) << "the frame's part of the atlas";
    EXPECT_EQ(quads[0].u[1], 1.f);
}

// A duplicate made in the storage of an unloaded copy, which was moved, turned, interrupted and left
// mid-play, plays exactly as a new one; copies still loaded are never taken.
TEST_F(SimulatorTest, ADuplicateInAnUnloadedCopyPlaysAsANewOne) {
    Simulator fresh(42);
    const particles::FileHandle file =
        fresh.OpenFileInMemory({reinterpret_cast<const uint8_t*>(kEffects.data()), kEffects.size()});
    // The same random sequences handed out in the same order, none of them reused.
    fresh.SetCurrentFolder(file, "map");
    const EmitterHandle freshPrototype = fresh.LoadEmitter(file, "loop");
    fresh.SetInterpolationMode(freshPrototype, true);
    // The result is dropped on purpose. This call takes up one random sequence, matching the
    // "used" copy below, so that "expected" and "reused" are both the fifth emitter made by their
    // simulators.
    fresh.DuplicateEmitter(freshPrototype);
    fresh.SetCurrentFolder(file, "");
    fresh.DuplicateEmitter(fresh.LoadEmitter(file, "once"));
    const EmitterHandle expected = fresh.DuplicateEmitter(freshPrototype);

    const EmitterHandle prototype = Load("loop", {"map"});
    const EmitterHandle used = mSimulator.DuplicateEmitter(prototype);
    // From here to the interrupt, the copy's loop mode, position mode, position, direction, time
    // and particles are all moved off their starting values, so anything left behind in reused
    // storage would show.
    mSimulator.SetLoopMode(used, particles::LOOP_REPEAT);
    mSimulator.SetEmitterPositionMode(used, particles::POSITION_MOVES_SOURCE);
    mSimulator.SetEmitterPosition(used, 300.f, 200.f);
    const float turned = 90.f;
    mSimulator.SetEmitterDirection(used, &turned);
    mSimulator.Update(used, 250.f);
    mSimulator.SetInterrupt(used, true);
    // A second copy stays loaded and in mid-play, to show that the next duplicate does not take
    // over storage still in use.
    const EmitterHandle other = mSimulator.DuplicateEmitter(Load("once"));
    mSimulator.Update(other, 100.f);
    const uint32_t otherLive = Live(other);
    ASSERT_GT(Live(used), 0u);
    // Must come before the next DuplicateEmitter, since unloading is what frees the storage for
    // reuse.
    mSimulator.UnloadEmitter(used);
    const EmitterHandle reused = mSimulator.DuplicateEmitter(prototype);
    EXPECT_NE(reused, other);
    EXPECT_EQ(Live(other), otherLive) << "a loaded copy is left as it was";

    // State from the old life must be gone before the first update: no particles, no interrupt and
    // a position of 0, 0. The -1 values make sure the getter really wrote its results.
    EXPECT_EQ(Live(reused), 0u);
    EXPECT_FALSE(mSimulator.IsInterrupt(reused));
    float x = -1.f;
    float y = -1.f;
    mSimulator.GetEmitterPosition(reused, x, y);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(y, 0.f);
    bool someParticles = false;
    // 90 frames of 16 ms are 1440 ms, which covers the whole 1000 ms interval and most of the time
    // the last particles have left. Both emitters advance in lockstep and must agree exactly on
    // every frame.
    for (int frame = 0; frame < 90; ++frame) {
        const bool works = mSimulator.Update(reused, 16.f);
        ASSERT_EQ(works, fresh.Update(expected, 16.f)) << "frame " << frame;
        const auto mine = Quads(reused);
        const auto theirs = QuadsOf(fresh, expected);
        ASSERT_EQ(mine.size(), theirs.size()) << "frame " << frame;
        for (size_t i = 0; i < mine.size(); ++i) {
            ASSERT_EQ(mine[i].x[0], theirs[i].x[0]) << "frame " << frame;
            ASSERT_EQ(mine[i].y[2], theirs[i].y[2]) << "frame " << frame;
            ASSERT_EQ(mine[i].color, theirs[i].color) << "frame " << frame;
        }
        // Guards against a pass in which both sides were merely empty throughout.
        someParticles = someParticles || !mine.empty();
    }
    EXPECT_TRUE(someParticles);
    int frames = 0;
    // The old copy was set to repeat; if that mode had survived, the emitter would never end. The
    // cap of 1000 frames turns such an endless loop into a failure.
    while (mSimulator.Update(reused, 16.f) && frames < 1000) {
        ++frames;
    }
    EXPECT_LT(frames, 1000) << "it plays once, as its prototype";
}

}  // namespace
