#pragma once

#include "Platform/Particles/EffectFile.h"
#include "Platform/Particles/Library.h"
#include "Platform/Particles/Random.h"

#include <memory>
#include <vector>

namespace particles {

// One playing emitter: its timeline, modes and live particles. Room for every stream's particles is taken at
// construction, so stepping and reading back never allocate.
class Emitter {
public:
    Emitter(std::shared_ptr<const EmitterDef> def, uint32_t seed);
    // A copy with its own random sequence.
    Emitter(const Emitter& other, uint32_t seed);

    // Becomes what the copy constructor makes of other, in this emitter's own storage: without allocating
    // when both play the same effect.
    void CopyFrom(const Emitter& other, uint32_t seed);
    bool SameEffect(const Emitter& other) const { return mDef == other.mDef; }

    void SetInterpolation(bool on) { mInterpolation = on; }
    bool IsInterpolation() const { return mInterpolation; }
    void SetLoopMode(int mode) { mLoopMode = mode; }
    // Back to time 0 with no particles and the random sequence from its start.
    void Restart();
    bool HasInterval1() const { return mDef->interval1 > 0.f; }
    void ToInterval1();
    bool InInterval() const { return !mEnded && mTime >= mDef->interval1; }
    void Stop();
    bool IsInterrupted() const { return mInterrupted; }
    void SetInterrupted(bool on) { mInterrupted = on; }
    void SetPositionMode(int mode);
    void SetPosition(float x, float y);
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    void SetDirection(float degrees) { mDirection = degrees; }
    float GetUpdateTime() const { return mDef->updateTime; }
    // False once ended. Long steps cost no more than the longest particle life: the particles born before
    // that would be gone by the end anyway, so that part of the timeline is skipped without births.
    bool Update(float milliseconds);

    uint32_t GetStreamCount() const { return static_cast<uint32_t>(mStreams.size()); }
    // The index of the first stream at or after `from` with live particles, or the stream count.
    uint32_t NextListFrom(uint32_t from) const;
    uint32_t ParticleCount(uint32_t stream) const { return static_cast<uint32_t>(mStreams[stream].live.size()); }
    const StreamDef& GetStream(uint32_t stream) const { return mDef->streams[stream]; }
    void GetQuad(uint32_t stream, uint32_t particle, ParticleVertexes& out) const;

    // Live particles of every stream together.
    uint32_t LiveCount() const;
    float GetTime() const { return mTime; }

private:
    struct Particle {
        float x, y;    // in the emitter's space: relative to its position when the position moves the effect
        float vx, vy;  // pixels per second
        float age, life;  // ms
        float size0, size1;
        float rotation, spin;  // degrees, degrees per second
    };
    struct StreamState {
        std::vector<Particle> live;  // unordered; capacity fixed at construction
        float pendingBirths = 0.f;
    };

    void Step(float ms);
    void Advance(StreamState& state, const StreamDef& stream, float ms) const;
    void Births(StreamState& state, const StreamDef& stream, float begin, float end);
    void Spawn(StreamState& state, const StreamDef& stream);
    // Past the end of the timeline: a looping emitter wraps, one that plays once stays past it.
    void WrapTimeline();
    void Skip(float ms);

    std::shared_ptr<const EmitterDef> mDef;
    std::vector<StreamState> mStreams;
    Random mRandom;
    uint32_t mSeed;
    float mTime = 0.f;
    bool mPastEnd = false;
    bool mEnded = false;
    bool mInterrupted = false;
    bool mInterpolation = false;
    int mLoopMode = LOOP_ONCE;
    int mPositionMode = POSITION_MOVES_EFFECT;
    float mX = 0.f;
    float mY = 0.f;
    float mDirection = 0.f;
};

}  // namespace particles
