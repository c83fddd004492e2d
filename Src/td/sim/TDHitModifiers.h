#pragma once

#include "td/sim/TDModifier.h"

class TDEmitterHandle;

// Poison: `value` health every period. A tower's hit poisons for 0.5 every 0.9 s during 2 s; a poison
// area gives its own value and duration, once a second, without source.
class DotModifier : public TDModifier {
public:
    explicit DotModifier(TDMap& map, TDTower* source);
    DotModifier(TDMap& map, float value, float duration);
    void apply(TDEnemy* holder, float dt) override;
};

// Halves the holder's walking speed every frame for its duration (3 s from a tower's hit).
class StunModifier : public TDModifier {
public:
    explicit StunModifier(TDMap& map, TDTower* source, float value = 0.5f, float duration = 3.0f);
    void apply(TDEnemy* holder, float dt) override;
};

// Stops the holder every frame for 3 s.
class HoldModifier : public TDModifier {
public:
    explicit HoldModifier(TDMap& map, TDTower* source);
    void apply(TDEnemy* holder, float dt) override;
};

// Holds the enemy for 3 s while portals open, then sends it back to the start of its route.
class HoldAndTeleport : public TDModifier {
public:
    HoldAndTeleport(TDMap& map, TDTower* source);
    ~HoldAndTeleport() override;

    void update(TDEnemy* holder, float dt) override;
    void apply(TDEnemy* holder, float dt) override;

private:
    void showPortals(TDEnemy& holder);
    void teleport(TDEnemy& holder);
    void closePortal(TDEmitterHandle*& portal);

    // Both live in the map's sprite effects; kept to interrupt them.
    TDEmitterHandle* mStartPortal = nullptr;
    TDEmitterHandle* mLocalPortal = nullptr;
};
