#pragma once

#include "Core/Base/WideString.h"
#include "Core/Render/Image.h"
#include "td/sprites/TDFrameEntry.h"

#include <vector>

namespace render {
class Graphics;
}

struct TDPoint;

// The markers at the spawn points of the waves about to start; pressing one calls the waves early. They
// disappear when the wave time reaches the deadline.
class TDWaveHints {
public:
    // The marker picture: the frame "ui/wave_hint" of "td/ui" (its size even without a renderer).
    TDWaveHints();

    // A marker at the point, kept inside the design area (x at most 1024, y at most 760).
    void add(const TDPoint& point);
    void clear();
    bool isShown() const { return !mHints.empty(); }
    // A press at an integer map point: the marker extends to the inner side of its anchor.
    bool hitTest(int x, int y) const;

    // This frame's copy of a marker, placed by its transform on the inner side of its anchor and raised
    // off the bottom edge, as drawPlaced shows it.
    static TDFrameEntry placedMarker(const TDFrameEntry& marker);
    // Every marker, in map coordinates.
    void drawMarkers(render::Graphics& graphics) const;

    // The countdown beside the markers at that wave time: "game_nextwave" and the whole seconds left, or
    // "game_incoming" within the last second. Built again only when the number changes.
    const base::WString& countdownText(float waveTime);

    const std::vector<TDFrameEntry>& hints() const { return mHints; }

    render::Image image;
    float deadline = 0.0f;

private:
    std::vector<TDFrameEntry> mHints;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    int mCountdownSeconds = -1;
    base::WString mCountdown;
};
