#pragma once

#include "td/sim/TDModifier.h"

#include <map>

class TDEmitterHandle;

// A gold tower's income, paid every `cooldown` of its record.
class GoldIncomerModifier : public TDModifier {
public:
    GoldIncomerModifier(TDMap& map, TDTower* tower, float period);
    void apply(TDEnemy* holder, float dt) override;
};

// A boost tower strengthens the other towers near it (every frame; the bonus is rebuilt every frame).
class MagicTowerBoost : public TDModifier {
public:
    MagicTowerBoost(TDMap& map, TDTower* tower);
    void apply(TDEnemy* holder, float dt) override;
};

// A tower that reveals the invisible enemies near it.
class ShowInvisible : public TDModifier {
public:
    ShowInvisible(TDMap& map, TDTower* tower);
    void apply(TDEnemy* holder, float dt) override;
};

// The tower-boost spell: every tower gets `value` of its record's strength and range for the duration.
class TowersBoost : public TDModifier {
public:
    TowersBoost(TDMap& map, float value, float duration);
    ~TowersBoost() override;

    void apply(TDEnemy* holder, float dt) override;
    void onObjectRemoved(const TDTower& tower) override;

private:
    float hammerSpeed() const;

    // The hammer effect over every tower met so far, in the map's emitter effects; removed from there
    // when the boost ends or the tower goes.
    std::map<const TDTower*, TDEmitterHandle*> mHammers;
};
