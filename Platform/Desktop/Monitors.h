#pragma once

#include <cstdint>
#include <vector>

namespace desktop {

struct Rectangle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct Monitor {
    Rectangle bounds;
    Rectangle workArea;  // the bounds less the desktop's panels and docks
    bool primary = false;
};

// The monitors of the desktop, the primary one first; empty when there is no display. The enumeration ends
// at the first monitor whose rectangles cannot be read.
std::vector<Monitor> EnumerateMonitors();

}  // namespace desktop
