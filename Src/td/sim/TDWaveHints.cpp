/*
 * Places, hit-tests and draws the wave markers and builds their countdown text. add stores only
 * the limited anchor; hitTest and placedMarker each work out from it where the picture extends, so
 * their use of kMiddle and kBottomZone must change together. The picture and its size are looked
 * up once, in the constructor, and copied into each marker.
 */
#include "td/sim/TDWaveHints.h"

#include "Core/Base/Format.h"
#include "td/data/TDPoint.h"
#include "td/LocalStrings.h"
#include "td/sprites/TDResources.h"

#include <algorithm>

namespace {

// Markers right of the middle extend leftwards; near the bottom edge they stand on their anchor.
constexpr float kMiddle = 512.0f;
constexpr float kBottomZone = 700.0f;

// Clamped to at least 0, truncated, then limited to the bound.
float placeCoordinate(float value, float bound) {
    // With a bound of 1024, -5 becomes 0, 300.7 becomes 300 and 1030.7 becomes 1024.
    return std::min(static_cast<float>(static_cast<int>(std::max(value, 0.0f))), bound);
}

}  // namespace

TDWaveHints::TDWaveHints() {
    if (const TDFrameEntry* frame = TDResources::instance()->findFrame(u"td/ui", u"ui/wave_hint", "")) {
        image = frame->image;
        mWidth = frame->width;
        mHeight = frame->height;
    }
}

void TDWaveHints::add(const TDPoint& point) {
    TDFrameEntry marker;
    marker.name = u"ui/wave_hint";
    marker.image = image;
    marker.width = mWidth;
    marker.height = mHeight;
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
        // For a width of 60, an anchor at 100 covers 100 to 160 with both edges, one at 900 covers
        // 840 to 900 without them.
        const bool across = m.x <= kMiddle ? (m.x <= px && px <= m.x + m.width) : (m.x - m.width < px && px < m.x);
        const bool centred = m.y - m.height / 2.0f <= py && py <= m.y + m.height / 2.0f;
        // Near the bottom both spans count: an anchor at 740 with height 60 takes presses from 680
        // to 770.
        const bool raised = m.y > kBottomZone && m.y - m.height <= py && py <= m.y;
        if (across && (centred || raised)) {
            return true;
        }
    }
    return false;
}

TDFrameEntry TDWaveHints::placedMarker(const TDFrameEntry& marker) {
    TDFrameEntry placed = marker;
    const float cx = marker.x <= kMiddle ? marker.x + marker.width / 2.0f : marker.x - marker.width / 2.0f;
    const float cy = marker.y > kBottomZone ? marker.y - marker.height / 2.0f : marker.y;
    placed.transform.Reset();
    placed.transform.Translate(cx, cy);
    return placed;
}

void TDWaveHints::drawMarkers(render::Graphics& graphics) const {
    for (const TDFrameEntry& marker : mHints) {
        placedMarker(marker).drawPlaced(graphics);
    }
}

const base::WString& TDWaveHints::countdownText(float waveTime) {
    // The cast drops the fraction, so 2.6 seconds left show as 2.
    const int seconds = static_cast<int>(deadline - waveTime);
    // The empty test is needed for the first call: -1, the initial value, is also what a time just
    // over a second past the deadline gives.
    if (seconds != mCountdownSeconds || mCountdown.empty()) {
        mCountdownSeconds = seconds;
        mCountdown = seconds != 0
                         ? LocalStrings::instance()->get(u"game_nextwave") + base::FormatString(u"%d", seconds)
                         : LocalStrings::instance()->get(u"game_incoming");
    }
    return mCountdown;
}
