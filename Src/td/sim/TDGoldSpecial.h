#pragma once

#include "td/sim/TDTowerSpecial.h"
#include "td/sprites/TDAnimation.h"

#include <memory>

// A collectible that jumps in an arc to where it lies and, once collected, flies to its counter.
class TDGoldSpecial : public TDTowerSpecial {
public:
    // Where a collected one flies: the HUD's gem counter.
    static constexpr float kCounterX = 150.0f;
    static constexpr float kCounterY = 50.0f;

    void update(float dt) override;
    void setState(int s) override;
    // Its shadow where it lands (fading in as it comes down, gone once collected), then its animation.
    void draw(render::Graphics& graphics) override;
    // The arc position at the current time, kept in x, y (the click test reads them).
    void updatePosition();

    float x = 0.0f;
    float y = 0.0f;
    std::unique_ptr<TDAnimation> animation;
    const TDFrameEntry* shadow = nullptr;  // a frame of the sprite resources
    float p0x = 0.0f, p0y = 0.0f;
    float p2x = 0.0f, p2y = 0.0f;
    float p1x = 0.0f, p1y = 0.0f;
};
