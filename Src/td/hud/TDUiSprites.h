#pragma once

#include "Core/Render/Image.h"

#include <map>
#include <string>
#include <vector>

class TDUnitProto;

// The interface pictures of a level, taken once from the image group "td/ui" when the map is made: the
// road stamp, the tower marks, the context menu's icons and the range picture. A picture the group lacks
// is logged once and stays empty, which draws nothing.
struct TDUiSprites {
    // Reads every picture; the group's frames must be loaded (the sprite roots).
    void load();

    // The icon of a tower record's id; empty for an id without one.
    const render::Image& towerIcon(int towerId) const;
    // The ability icons of a record's "addons" tags, in tag order; tags without an icon are skipped.
    void abilityIcons(const TDUnitProto& record, std::vector<const render::Image*>& out) const;

    render::Image brush;
    render::Image powerBuff;
    render::Image level2;
    render::Image level3;
    render::Image sell;
    render::Image buy;
    render::Image bar;
    // The range preview, drawn at a scale of the range over its width.
    render::Image radius;
    // A tower's level stars 1 to 3.
    render::Image l1;
    render::Image l2;
    render::Image l3;
    render::Image coin;
    render::Image gem;
    std::map<int, render::Image> towerIcons;
    // By ability name ("aimed", "splash", ...).
    std::map<std::string, render::Image> abilityIconsByName;
    // The names of the frames the group did not have.
    std::vector<std::string> missing;
};

// The width in pixels the range picture is drawn for.
inline constexpr float kRangePictureSize = 336.0f;
