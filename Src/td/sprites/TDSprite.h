#pragma once

#include "Core/Base/WideString.h"
#include "td/sprites/TDImageGroup.h"

namespace render {
class Graphics;
}

// A short-lived thing shown on the map, alive until it says otherwise.
class TDSprite {
public:
    virtual ~TDSprite() = default;

    virtual bool isAlive() const { return alive; }
    virtual void draw(render::Graphics& /*graphics*/) {}
    // Hands what it shows to the level's depth-sorted drawing instead of drawing it.
    virtual void queue(TDFrameList& /*drawList*/) {}
    virtual void update(float /*dt*/) {}

    base::WString name;
    float x = 0.0f;
    float y = 0.0f;
    bool alive = true;
};
