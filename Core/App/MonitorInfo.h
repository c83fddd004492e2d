#pragma once

#include "Core/Math/Rect.h"

namespace app {

// One monitor of the desktop, as the screen layout needs it.
struct MonitorInfo {
    math::Rect monitor;
    math::Rect workArea;  // the monitor less the desktop's panels
    bool primary = false;
};

}  // namespace app
