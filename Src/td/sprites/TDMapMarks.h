#pragma once

#include "Core/Render/Image.h"

#include <array>

// The map's small pictures drawn over its units and towers, from the interface group "td/ui": empty where
// the group lacks one.
struct TDMapMarks {
    // Looks the pictures up in the sprite resources.
    void find();

    render::Image healthBar;                 // "ui/bar"
    std::array<render::Image, 3> badges;     // "ui/l1" .. "ui/l3": a tower's level stars 1 to 3
    render::Image boost;                     // "ui/power_buff": a tower a boost tower strengthens
    render::Image area;                      // "ui/radius": a circle 336 pixels across
};
