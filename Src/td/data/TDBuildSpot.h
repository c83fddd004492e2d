#pragma once

#include "td/data/TDAttributes.h"

namespace tinyxml2 {
class XMLElement;
}

// A place a tower can stand on. Its attributes also carry the spot's factors "radius_mult",
// "damage_mult" and "income_mult" (1 for no bonus).
struct TDBuildSpot {
    explicit TDBuildSpot(const tinyxml2::XMLElement* element);

    int costGold = 0;
    int costReal = 0;
    int type = 0;     // picture: 0, 1 or 2
    int towerId = 0;  // tower record built on the spot at load, 0 for none
    TDAttributes attributes;
    float x = 0.0f;
    float y = 0.0f;
    bool open = false;  // free to build on
    // Bought, in this level or before (the profile keeps it): it shows the free spot's picture.
    bool owned = false;
};
