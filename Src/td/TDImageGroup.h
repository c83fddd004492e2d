#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TDUnitProto;

// A frame's rectangle in its layered document (design pixels, top-left origin).
struct TDFrameRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct TDFrameSize {
    float width = 0.0f;
    float height = 0.0f;
};

// The named frame lists of one layered document ("idle", "blast", "walk", "death", "s_point", the
// unnamed top list, ...). The simulation reads only their geometry: list lengths give animation
// lengths, marker frames give anchors and muzzles, the frames' extents the sprite's size.
class TDImageGroup {
public:
    // Replaces the list of that name.
    void setFrames(const std::string& list, std::vector<TDFrameRect> frames);
    // The list's frames in document order; empty when the group has no such list.
    const std::vector<TDFrameRect>& frames(const std::string& list) const;
    // The largest right and bottom edge of all frames.
    TDFrameSize extents() const;

private:
    std::map<std::string, std::vector<TDFrameRect>> mLists;
};

// The same questions asked of a record, whose group may be missing (no frames, no size).
int frameCount(const TDUnitProto& record, const char* list);
std::optional<TDFrameRect> frameRect(const TDUnitProto& record, const char* list, size_t index);
TDFrameSize groupExtents(const TDUnitProto& record);
