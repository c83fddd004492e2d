#pragma once

#include "Core/Base/WideString.h"

class TDMap;

// A particle effect of the level picture's scenery (falling leaves, birds) at the position of its layer:
// fired a few seconds into the level, then again after random waits, or once for good when it loops. The
// effect and its waits depend on the episode.
class TDAmbientEffect {
public:
    TDAmbientEffect(TDMap& map, float x, float y);

    // Game time since the last firing (scaled by the game speed).
    void update(float dt);
    // The effect's emitter joins the map's emitter effects, which play it out and delete it.
    void fire();

    // Empty: the effect never shows anything.
    base::WString name;
    float x;
    float y;
    // Fires once; its emitter loops for the rest of the level.
    bool loop;
    float firstDelay;
    // The longest wait between two later firings (the shortest is 20 s).
    float interval;
    float next = 0.0f;
    float timer = 0.0f;
    bool started = false;

private:
    TDMap& mMap;
};
