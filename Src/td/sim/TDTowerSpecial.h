#pragma once

namespace render {
class Graphics;
}

// A collectible: dropping (0), lying (1), flying to its counter (2); alive until it has arrived.
class TDTowerSpecial {
public:
    enum State { kDropping = 0, kLying = 1, kCollected = 2 };

    virtual ~TDTowerSpecial() = default;
    virtual void update(float dt) { time += dt; }
    virtual void setState(int s) { state = s; }
    virtual void draw(render::Graphics& /*graphics*/) {}

    float time = 0.0f;
    int state = kDropping;
    int alive = 1;
};
