#pragma once

#include "td/data/TDAttributes.h"

namespace tinyxml2 {
class XMLElement;
}

// A node of the level graph. Its properties mark spawn points ("spawn" 1), goal points ("goal" 1) and the
// drawing layer of the units that pass it ("upper").
struct TDPoint {
    explicit TDPoint(const tinyxml2::XMLElement* element);

    bool isSpawn() { return properties.getFloat("spawn") == 1.0f; }
    bool isGoal() { return properties.getFloat("goal") == 1.0f; }

    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    TDAttributes properties;
};
