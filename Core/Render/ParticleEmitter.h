#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Base/RecycledStorage.h"
#include "Core/Base/Result.h"
#include "Core/Render/GraphicsFriend.h"
#include "Platform/Particles/Library.h"

#include <memory>
#include <string>

namespace math {
struct BoundingBox;
}

namespace render {

class DrawParam;
class Graphics;
struct ParticleContext;

// States of an emitter.
enum : int {
    PARTICLES_STOPPED = 0,
    PARTICLES_PLAYING = 1,
    PARTICLES_INTERRUPTED = 2,  // no new particles; plays on until the last one has gone
};

// One playing copy of an effect (or the particle system's prototype of it). Made by the particle system;
// deleting it unloads its emitter from the library.
class ParticleEmitter : public base::NoCopy {
public:
    ~ParticleEmitter();

    // A copy is made per effect started.
    static void* operator new(std::size_t size) { return base::RecycledStorage<ParticleEmitter>::Take(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        base::RecycledStorage<ParticleEmitter>::Give(memory, size);
    }

    // PARTICLES_STOPPED, PARTICLES_PLAYING or PARTICLES_INTERRUPTED; any other value is only stored.
    void SetState(int state);
    int GetState() const { return mState; }
    // From the start of the effect, playing.
    void Restart();
    void SetPosition(float x, float y, int mode);
    void GetPosition(float& x, float& y) const;
    // Degrees: 0 down the screen, 90 to the right.
    void SetDirection(float angle);
    // 1 loops, 2 loops with every pass alike; anything else plays once.
    void SetLoopMode(int mode);
    // Advances a playing or interrupted emitter by dt seconds; the state afterwards (stopped once it ended).
    int Update(float dt);
    // Draws the live particles (through DrawParticlesParam). Bounds, when given, are reset and take every
    // corner before and after the outer transform.
    QVResultEnum Draw(Graphics* graphics, const DrawParam& outer, int* count, math::BoundingBox* bounds,
                      math::BoundingBox* transformedBounds);

    // The effect file's name, when the file has textures.
    const std::string& GetFileName() const { return mFileName; }
    bool HasAtlas() const { return mHasAtlas; }

private:
    friend class ParticleSystem;

    ParticleEmitter(std::shared_ptr<ParticleContext> context, particles::EmitterHandle handle);

    particles::Library& Library() const;
    // Out of the stopped state, or back into the interval: the interrupt cleared, playing.
    void Play();
    void JumpToIntervalWhenNeeded();
    QVResultEnum DrawLists(Graphics& graphics, const DrawParam& outer, int& total, math::BoundingBox* bounds,
                           math::BoundingBox* transformedBounds);

    GraphicsFriend mFriend;
    std::shared_ptr<ParticleContext> mContext;
    particles::EmitterHandle mHandle;
    std::string mFileName;
    bool mHasAtlas = false;
    // Where this emitter's file's atlases start in the shared atlas list.
    size_t mAtlasBase = 0;
    int mState = PARTICLES_STOPPED;
};

}  // namespace render
