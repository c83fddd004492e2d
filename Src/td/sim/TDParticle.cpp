#include "td/sim/TDParticle.h"

#include "Core/Math/Random.h"
#include "td/sim/TDEnemy.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBeamSpacing = 30.0f;

std::unique_ptr<TDEmitterHandle> loopingEmitter(const std::string& name) {
    auto emitter = std::make_unique<TDEmitterHandle>(name);
    emitter->setLoop(true);
    emitter->start();
    return emitter;
}

}  // namespace

TDParticle::TDParticle(const std::string& effectName) {
    if (!effectName.empty()) {
        mEmitters.push_back(loopingEmitter(effectName));
    }
}

void TDParticle::update(float dt) {
    for (auto& emitter : mEmitters) {
        emitter->update(dt);
    }
}

bool TDParticle::isAlive() const {
    return !mEmitters.empty() &&
           std::all_of(mEmitters.begin(), mEmitters.end(), [](const auto& e) { return e->isPlaying(); });
}

void TDParticle::stop() {
    for (auto& emitter : mEmitters) {
        emitter->interrupt();
    }
}

TDBeamParticle::TDBeamParticle(float startX, float startY, TDEnemy* target, std::string effectName)
    : TDParticle(std::string()),
      startX(startX),
      startY(startY),
      target(target),
      mEffectName(std::move(effectName)),
      mEndX(target != nullptr ? target->x : startX),
      mEndY(target != nullptr ? target->y : startY) {
    for (size_t i = linksFor(mEndX, mEndY); i > 0; --i) {
        addLink();
        // Links start out of phase so the chain does not pulse as one.
        mEmitters.back()->update(3.5f * math::Random());
    }
}

void TDBeamParticle::update(float dt) {
    progress = std::min(progress + 10.0f * dt, 1.0f);
    if (target != nullptr) {
        mEndX = target->x;
        mEndY = target->y;
    }
    const size_t wanted = linksFor(mEndX, mEndY);
    if (mEmitters.size() > wanted) {
        mEmitters.pop_back();  // one link per update
    }
    while (mEmitters.size() < wanted) {
        addLink();
    }
    TDParticle::update(dt);
}

void TDBeamParticle::forgetEnemy(const TDEnemy* enemy) {
    if (target == enemy) {
        target = nullptr;
    }
}

size_t TDBeamParticle::linksFor(float endX, float endY) const {
    return static_cast<size_t>(std::ceil(std::hypot(endX - startX, endY - startY) / kBeamSpacing));
}

void TDBeamParticle::addLink() {
    mEmitters.push_back(loopingEmitter(mEffectName));
}
