#pragma once

#include "td/sprites/TDEmitterHandle.h"

#include <memory>
#include <string>
#include <vector>

class TDEnemy;

// A set of particle emitters shown together on the map; alive while every emitter plays.
class TDParticle {
public:
    // One looping emitter of that effect, or none for an empty name.
    explicit TDParticle(const std::string& effectName);
    virtual ~TDParticle() = default;

    virtual void update(float dt);
    bool isAlive() const;
    // Interrupts every emitter: the map deletes the particle in its next update.
    void stop();
    // The enemy leaves the map.
    virtual void forgetEnemy(const TDEnemy* /*enemy*/) {}

protected:
    std::vector<std::unique_ptr<TDEmitterHandle>> mEmitters;
};

// The beam of a teleporting tower: a chain of emitters 30 pixels apart from the muzzle to the target,
// growing to full length in 0.1 s and following the target.
class TDBeamParticle : public TDParticle {
public:
    TDBeamParticle(float startX, float startY, TDEnemy* target, std::string effectName);

    void update(float dt) override;
    // The target left the map: the beam keeps its last end point.
    void forgetEnemy(const TDEnemy* enemy) override;

    size_t emitterCount() const { return mEmitters.size(); }

    float progress = 0.0f;
    float startX;
    float startY;
    // Not owned; cleared through forgetEnemy when the enemy leaves.
    TDEnemy* target;

private:
    size_t linksFor(float endX, float endY) const;
    void addLink();

    std::string mEffectName;
    float mEndX;
    float mEndY;
};
