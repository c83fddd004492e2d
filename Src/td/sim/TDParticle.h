#pragma once

#include "Core/Math/Transform2D.h"
#include "td/sprites/TDEmitterHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace render {
class Graphics;
}

class TDEnemy;

// A set of particle emitters shown together on the map through one transform; alive while every emitter
// plays.
class TDParticle {
public:
    // One looping emitter of that effect, or none for an empty name.
    explicit TDParticle(const std::string& effectName);
    virtual ~TDParticle() = default;

    virtual void draw(render::Graphics& graphics);
    virtual void update(float dt);
    bool isAlive() const;
    // Interrupts every emitter: the map deletes the particle in its next update.
    void stop();
    // The enemy leaves the map.
    virtual void forgetEnemy(const TDEnemy* /*enemy*/) {}

    math::Transform2D transform;

protected:
    std::vector<std::unique_ptr<TDEmitterHandle>> mEmitters;
};

// The beam of a teleporting tower: a chain of emitters 30 pixels apart from the muzzle to the target,
// growing to full length in 0.1 s and following the target. Its transform turns the chain's axis (the
// emitters' downward axis) towards the target.
class TDBeamParticle : public TDParticle {
public:
    TDBeamParticle(float startX, float startY, TDEnemy* target, std::string effectName);

    // Each link at its place along the beam, its particles turned with it.
    void draw(render::Graphics& graphics) override;
    void update(float dt) override;
    // The target left the map: the beam keeps its last end point.
    void forgetEnemy(const TDEnemy* enemy) override;

    size_t emitterCount() const { return mEmitters.size(); }
    // Where the link's particles are drawn: along the beam, the last one 30 pixels before its end.
    math::Point2 linkPosition(size_t index) const;
    // Degrees of the gameplay convention (0 down the screen, 90 to the right) from the start to the end.
    float angle() const;

    float progress = 0.0f;
    float startX;
    float startY;
    // Not owned; cleared through forgetEnemy when the enemy leaves.
    TDEnemy* target;

private:
    size_t linksFor(float endX, float endY) const;
    void addLink();
    void aim();

    std::string mEffectName;
    float mEndX;
    float mEndY;
};
