#pragma once

#include "Core/Base/RecycledStorage.h"

#include <cstddef>
#include <memory>
#include <string>

namespace math {
class Transform2D;
}
namespace render {
class Graphics;
class ParticleEmitter;
}  // namespace render

// A particle effect on the map, played at a speed factor: a copy of the particle system's prototype of
// that name. Without a prototype (a name the effect files lack, or no effects loaded, as in the headless
// simulation) there is no emitter: a one-shot effect ends at once and a looping one plays until it is
// interrupted. A looping effect counts as playing until it is interrupted whatever its emitter does, so
// whoever keeps one decides when it goes.
class TDEmitterHandle {
public:
    explicit TDEmitterHandle(std::string effectName);
    // A playing emitter is interrupted before it goes.
    ~TDEmitterHandle();
    TDEmitterHandle(const TDEmitterHandle&) = delete;
    TDEmitterHandle& operator=(const TDEmitterHandle&) = delete;
    // One is made per effect started.
    static void* operator new(std::size_t size) { return base::RecycledStorage<TDEmitterHandle>::Take(size); }
    static void operator delete(void* memory, std::size_t size) noexcept {
        base::RecycledStorage<TDEmitterHandle>::Give(memory, size);
    }

    void setPosition(float x, float y);
    // Degrees of the gameplay convention (0 down the screen, 90 to the right).
    void setDirection(float degrees);
    void setLoop(bool loop);
    void start();
    // Stops emitting; the particles already out finish.
    void interrupt();

    void update(float dt);
    // Emitting: a loop until it is interrupted, a one-shot while its emitter plays.
    bool isPlaying() const;
    // Nothing more to show: no longer playing, and the particles an interrupt left have gone.
    bool hasEnded() const;
    // The live particles; nothing without an emitter.
    void draw(render::Graphics& graphics);
    // The particles placed through a transform (of an emitter that stays at its origin).
    void draw(render::Graphics& graphics, const math::Transform2D& transform);

    const std::string& name() const { return mName; }
    float x() const { return mX; }
    float y() const { return mY; }
    bool loops() const { return mLoop; }
    bool hasEmitter() const { return mEmitter != nullptr; }

    float speed = 1.0f;
    float time = 0.0f;

private:
    std::string mName;
    std::unique_ptr<render::ParticleEmitter> mEmitter;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mLoop = false;
    int mState = 0;  // 0 stopped, 1 playing, 2 interrupted
};
