#pragma once

#include "td/sprites/TDFrameEntry.h"

#include <vector>

struct TDPoint;

// The markers at the spawn points of the waves about to start; pressing one calls the waves early. They
// disappear when the wave time reaches the deadline.
class TDWaveHints {
public:
    // A marker at the point, kept inside the design area (x at most 1024, y at most 760).
    void add(const TDPoint& point);
    void clear();
    bool isShown() const { return !mHints.empty(); }
    // A press at an integer map point: the marker extends to the inner side of its anchor.
    bool hitTest(int x, int y) const;

    const std::vector<TDFrameEntry>& hints() const { return mHints; }

    float deadline = 0.0f;

private:
    std::vector<TDFrameEntry> mHints;
};
