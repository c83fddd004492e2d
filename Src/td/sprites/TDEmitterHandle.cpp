/*
 * Wraps one particle emitter and keeps its own state beside the emitter's, so that callers get
 * sensible answers even when there is no emitter. Position, loop flag, state and time are recorded
 * in either case, and calls are passed on only when an emitter exists. The two states together
 * decide whether the effect is playing or has ended: a one-shot that runs out keeps state 1, and
 * only its emitter tells that it is over.
 */
#include "td/sprites/TDEmitterHandle.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"

#include <utility>

namespace {

// Emitters are placed by their own position, their particles left where they were born.
constexpr int kMoveEmitterOnly = 1;

}  // namespace

TDEmitterHandle::TDEmitterHandle(std::string effectName) : mName(std::move(effectName)) {
    const render::ParticleSystem& particles = *render::ParticleSystem::GetInstance();
    if (particles.HasPrototype(mName)) {
        mEmitter = particles.CreateEmitter(mName);
    }
}

TDEmitterHandle::~TDEmitterHandle() {
    if (mEmitter != nullptr && mEmitter->GetState() == render::PARTICLES_PLAYING) {
        mEmitter->SetState(render::PARTICLES_INTERRUPTED);
    }
}

void TDEmitterHandle::setPosition(float x, float y) {
    mX = x;
    mY = y;
    if (mEmitter != nullptr) {
        mEmitter->SetPosition(x, y, kMoveEmitterOnly);
    }
}

void TDEmitterHandle::setDirection(float degrees) {
    if (mEmitter != nullptr) {
        mEmitter->SetDirection(degrees);
    }
}

void TDEmitterHandle::setLoop(bool loop) {
    // Kept here as well because isPlaying must answer for a loop without an emitter.
    mLoop = loop;
    if (mEmitter != nullptr) {
        mEmitter->SetLoopMode(loop ? 1 : 0);
    }
}

void TDEmitterHandle::start() {
    mState = 1;
    if (mEmitter != nullptr) {
        mEmitter->SetState(render::PARTICLES_PLAYING);
    }
}

void TDEmitterHandle::interrupt() {
    // Only a started effect can be interrupted; a second call or one before start does nothing.
    if (mState != 1) {
        return;
    }
    mState = 2;
    if (mEmitter != nullptr) {
        mEmitter->SetState(render::PARTICLES_INTERRUPTED);
    }
}

void TDEmitterHandle::update(float dt) {
    // At speed 2 a step of 0.1 s advances both the effect's time and its emitter by 0.2 s.
    time += speed * dt;
    if (mEmitter != nullptr) {
        mEmitter->Update(speed * dt);
    }
}

bool TDEmitterHandle::isPlaying() const {
    if (mState != 1) {
        return false;
    }
    return mLoop || (mEmitter != nullptr && mEmitter->GetState() == render::PARTICLES_PLAYING);
}

bool TDEmitterHandle::hasEnded() const {
    // After an interrupt this stays false until the emitter reports stopped. A handle that was
    // never started and has no emitter counts as ended.
    return !isPlaying() && (mEmitter == nullptr || mEmitter->GetState() == render::PARTICLES_STOPPED);
}

void TDEmitterHandle::draw(render::Graphics& graphics) {
    if (mEmitter != nullptr) {
        graphics.DrawParticles(mEmitter.get());
    }
}

void TDEmitterHandle::draw(render::Graphics& graphics, const math::Transform2D& transform) {
    if (mEmitter != nullptr) {
        graphics.DrawParticles(mEmitter.get()).Transform(transform);
    }
}
