#pragma once

#include "td/sim/TDModifier.h"

#include <string>

// Effects on an area of the map (distance <= radius / 2 of their centre), held by the map.

// Burning ground: `value` damage to everyone in the area once a second.
class FireSplashModifier : public TDModifier {
public:
    FireSplashModifier(TDMap& map, float x, float y, float radius, float value, float duration);
    void apply(TDEnemy* holder, float dt) override;
};

// Marks a splash hit for the developer display; it acts on nothing.
class AreaDamageModifier : public TDModifier {
public:
    AreaDamageModifier(TDMap& map, float x, float y);
    static constexpr int32_t kPhaseMark = 101;
};

// A homing shot that lost its target bursts where it is: every enemy within ammoR / 2 takes the tower's
// strength and the hit effect plays, all at creation; it ends after its first update.
class BlastModifier : public TDModifier {
public:
    BlastModifier(TDMap& map, float x, float y, float ammoR, float strength, const std::string& hitEffect);
};

// Nobody in the area can move.
class MapImpassableArea : public TDModifier {
public:
    MapImpassableArea(TDMap& map, float x, float y, float radius, float duration);
    void apply(TDEnemy* holder, float dt) override;
};

// Poisons everyone who enters the area with a `DotModifier` of its value and duration.
class DotModifierArea : public TDModifier {
public:
    DotModifierArea(TDMap& map, float x, float y, float radius, float value, float duration);
    void apply(TDEnemy* holder, float dt) override;
};
