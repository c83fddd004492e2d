#include "td/sim/TDWaveHints.h"

#include "td/data/TDPoint.h"
#include "td/sprites/TDResources.h"

#include <algorithm>

namespace {

// Clamped to at least 0, truncated, then limited to the bound.
float placeCoordinate(float value, float bound) {
    return std::min(static_cast<float>(static_cast<int>(std::max(value, 0.0f))), bound);
}

}  // namespace

void TDWaveHints::add(const TDPoint& point) {
    TDFrameEntry marker;
    if (const TDFrameEntry* image = TDResources::instance()->findFrame(u"td/ui", u"ui/wave_hint", "")) {
        marker.width = image->width;
        marker.height = image->height;
    }
    marker.x = placeCoordinate(point.x, 1024.0f);
    marker.y = placeCoordinate(point.y, 760.0f);
    mHints.push_back(marker);
}

void TDWaveHints::clear() {
    mHints.clear();
}

bool TDWaveHints::hitTest(int x, int y) const {
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    for (const TDFrameEntry& m : mHints) {
        const bool across = m.x <= 512.0f ? (m.x <= px && px <= m.x + m.width) : (m.x - m.width < px && px < m.x);
        const bool centred = m.y - m.height / 2.0f <= py && py <= m.y + m.height / 2.0f;
        const bool raised = m.y > 700.0f && m.y - m.height <= py && py <= m.y;
        if (across && (centred || raised)) {
            return true;
        }
    }
    return false;
}
