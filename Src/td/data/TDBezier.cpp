#include "td/data/TDBezier.h"

#include "td/data/TDPathCache.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStep = 0.0001f;
// Walking a lane never needs to go far past its end; this bounds the walk on any input.
constexpr float kAdvanceLimit = 2.0f;
// Shorter lanes and chords are a single point up to rounding noise, which has no direction.
constexpr float kMinLaneLength = 0.01f;
constexpr float kMinChord = 0.0001f;

float distance(const math::Point2& a, const math::Point2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

TDPathSample makeSample(const TDCurve& curve, float t, float lane) {
    const math::Point2 n = bezierNormal(curve, t);
    const math::Point2 p = bezierOffsetPoint(curve, t, lane);
    return TDPathSample{n.x, n.y, p.x, p.y, 0};
}

// The normal at t (at most 1), given the curve's point a at t.
[[gnu::always_inline]] inline math::Point2 normalAt(const TDCurve& curve, float t, const math::Point2& a) {
    const float ahead = t + 0.01f;
    // Near the end the chord looks back instead, and the result is flipped to keep its side.
    const bool flip = ahead >= 1.0f;
    const math::Point2 b = curve.point(flip ? 0.98f : ahead);
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float sign = flip ? -1.0f : 1.0f;
    // Written as selects, not an early return, so that walks over many t run on vector lanes.
    const bool degenerate = !(len >= kMinChord);
    const float nx = sign * -dy / len;
    const float ny = sign * dx / len;
    return math::Point2{degenerate ? 0.0f : nx, degenerate ? 0.0f : ny};
}

// The lane's point at t; past the end the normal stays the end's.
[[gnu::always_inline]] inline math::Point2 offsetPoint(const TDCurve& curve, float t, float lane) {
    const math::Point2 p = curve.point(t);
    const float clamped = t > 1.0f ? 1.0f : t;
    const math::Point2 n = normalAt(curve, clamped, curve.point(clamped));
    return math::Point2{p.x + lane * n.x, p.y + lane * n.y};
}

// A stretch of a walk along a lane: its t values, then each step's length from the point before it (the
// first from the point before the stretch). The steps are independent of each other, so the loops that fill
// them vectorize; only the sums that walk them run in order.
class WalkStretch {
public:
    static constexpr int kCapacity = 512;

    // Fills the lengths of the first count steps of t, the walk having been at previous.
    void measure(const TDCurve& curve, float lane, int count, math::Point2& previous) {
        for (int i = 0; i < count; ++i) {
            const math::Point2 p = offsetPoint(curve, mT[i], lane);
            mX[i] = p.x;
            mY[i] = p.y;
        }
        mStep[0] = distance(previous, {mX[0], mY[0]});
        for (int i = 1; i < count; ++i) {
            mStep[i] = distance({mX[i - 1], mY[i - 1]}, {mX[i], mY[i]});
        }
        previous = {mX[count - 1], mY[count - 1]};
    }

    float mT[kCapacity];
    float mX[kCapacity];
    float mY[kCapacity];
    float mStep[kCapacity];
};

}  // namespace

math::Point2 bezierNormal(const TDCurve& curve, float t) {
    t = std::min(t, 1.0f);
    return normalAt(curve, t, curve.point(t));
}

math::Point2 bezierOffsetPoint(const TDCurve& curve, float t, float lane) {
    return offsetPoint(curve, t, lane);
}

float bezierAdvance(const TDCurve& curve, float t, float dist, float lane) {
    if (!(dist > 0.0f)) {
        return t;
    }
    math::Point2 previous = bezierOffsetPoint(curve, t, lane);
    float walked = 0.0f;
    while (t < kAdvanceLimit) {
        t += kStep;
        const math::Point2 p = bezierOffsetPoint(curve, t, lane);
        walked += distance(previous, p);
        previous = p;
        if (walked >= dist) {
            break;
        }
    }
    return t;
}

float bezierLength(const TDCurve& curve, float lane) {
    WalkStretch stretch;
    float length = 0.0f;
    math::Point2 previous = bezierOffsetPoint(curve, 0.0f, lane);
    int i = 1;
    while (i * kStep <= 1.0f) {
        int count = 0;
        for (; count < WalkStretch::kCapacity && i * kStep <= 1.0f; ++count, ++i) {
            stretch.mT[count] = i * kStep;
        }
        stretch.measure(curve, lane, count, previous);
        for (int k = 0; k < count; ++k) {
            length += stretch.mStep[k];
        }
    }
    return length;
}

// One walk from t = 0 in steps of 0.0001, cut into pieces of step along the lane: what repeated calls of
// bezierAdvance would walk, each point computed once.
void sampleCurve(const TDCurve& curve, float lane, int count, std::vector<TDPathSample>& out) {
    const float length = bezierLength(curve, lane);
    const float step = length / static_cast<float>(std::max(count, 1));
    if (!(length >= kMinLaneLength) || !std::isfinite(length)) {
        out.push_back(makeSample(curve, 0.0f, lane));
        out.push_back(makeSample(curve, 1.0f, lane));
        return;
    }
    out.push_back(makeSample(curve, 0.0f, lane));
    WalkStretch stretch;
    math::Point2 previous = bezierOffsetPoint(curve, 0.0f, lane);
    float t = 0.0f;
    float walked = 0.0f;
    while (t < kAdvanceLimit) {
        int steps = 0;
        for (; steps < WalkStretch::kCapacity && t < kAdvanceLimit; ++steps) {
            t += kStep;
            stretch.mT[steps] = t;
        }
        stretch.measure(curve, lane, steps, previous);
        for (int k = 0; k < steps; ++k) {
            walked += stretch.mStep[k];
            if (walked >= step) {
                const float reached = stretch.mT[k];
                if (!(reached <= 1.0f)) {
                    return;
                }
                out.push_back(makeSample(curve, reached, lane));
                walked = 0.0f;
            }
        }
    }
}
