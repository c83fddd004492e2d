#pragma once

#include <cstdint>
#include <string>

class TDEnemy;
class TDMap;
class TDTower;

// A lasting effect held by an enemy, a tower or the map: a periodic action for a duration. An inactive
// modifier is deleted by its holder in the same or the next frame.
class TDModifier {
public:
    static constexpr float kEndless = -1.0f;
    static constexpr float kEveryFrame = -1.0f;

    TDModifier(TDMap& map, std::string name, float value, float duration, TDTower* source);
    TDModifier(const TDModifier&) = delete;
    TDModifier& operator=(const TDModifier&) = delete;
    virtual ~TDModifier() = default;

    // The holder is the enemy for an enemy's effects and null for map and tower effects. Acts once
    // whenever more than `period` seconds have gathered, then ends once `total` passes `duration`.
    virtual void update(TDEnemy* holder, float dt);
    // The periodic action.
    virtual void apply(TDEnemy* /*holder*/, float /*dt*/) {}
    // The tower leaves the map: a modifier that came from it forgets it.
    virtual void onObjectRemoved(const TDTower& tower);

    int32_t ability = 0;  // 1 for a unit ability
    int32_t phase = 0;
    bool active = true;
    std::string name;
    float value;
    float duration;
    float total = 0.0f;
    float accumulator = 0.0f;
    float period = kEveryFrame;
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;  // the area is distance <= radius / 2
    // Not owned; cleared through onObjectRemoved when the tower goes.
    TDTower* source;

protected:
    TDMap& mMap;
};
