/*
 * Runs looping emitters as one particle, and builds the beam from a chain of them. On each update
 * the beam follows its target, fits the number of links to the distance, turns its transform and
 * then advances the emitters. Drawing takes only the angle from that transform; each link's place
 * is worked out from the start point, the length and the growth so far.
 */
#include "td/sim/TDParticle.h"

#include "Core/Math/Random.h"
#include "td/sim/TDEnemy.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBeamSpacing = 30.0f;
constexpr float kDegrees = 180.0f / 3.14159265f;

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

void TDParticle::draw(render::Graphics& graphics) {
    for (auto& emitter : mEmitters) {
        emitter->draw(graphics, transform);
    }
}

void TDParticle::update(float dt) {
    for (auto& emitter : mEmitters) {
        emitter->update(dt);
    }
}

bool TDParticle::isAlive() const {
    // all_of is true for an empty set, so the first test is what makes a particle without emitters
    // count as dead.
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
    // A null target puts the end on the start: the length is zero, no link is made and the beam is
    // not alive.
    aim();
    for (size_t i = linksFor(mEndX, mEndY); i > 0; --i) {
        addLink();
        // Links start out of phase so the chain does not pulse as one.
        mEmitters.back()->update(0.0f);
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
    // A shortening beam loses its links one at a time, while a lengthening one gets all it lacks
    // at once.
    if (mEmitters.size() > wanted) {
        mEmitters.pop_back();  // one link per update
    }
    while (mEmitters.size() < wanted) {
        addLink();
    }
    aim();
    TDParticle::update(dt);
}

void TDBeamParticle::draw(render::Graphics& graphics) {
    const float a = transform.GetAngle();
    for (size_t i = 0; i < mEmitters.size(); ++i) {
        const math::Point2 at = linkPosition(i);
        math::Transform2D placed;
        placed.Rotate(a);
        placed.Translate(at.x, at.y);
        mEmitters[i]->draw(graphics, placed);
    }
}

math::Point2 TDBeamParticle::linkPosition(size_t index) const {
    const float length = std::hypot(mEndX - startX, mEndY - startY);
    // A beam of 95 has four links, at 0, 30, 60 and 65: the last is measured from the end, so it
    // overlaps its neighbour instead of overshooting the target.
    const float along = index + 1 == mEmitters.size() ? length - kBeamSpacing : kBeamSpacing * static_cast<float>(index);
    const float a = transform.GetAngle();
    return {startX + std::sin(a) * along * progress, startY + std::cos(a) * along * progress};
}

float TDBeamParticle::angle() const {
    // The arguments are x before y because 0 points down the screen. A target straight right gives
    // 90; one straight left gives -90, returned as 270.
    const float a = std::atan2(mEndX - startX, mEndY - startY) * kDegrees;
    return a < 0.0f ? a + 360.0f : a;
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

void TDBeamParticle::aim() {
    // Without the reset each update would add its angle to the previous one.
    transform.Reset();
    transform.RotateDegrees(angle());
}
