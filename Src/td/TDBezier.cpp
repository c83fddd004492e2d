/*
 * Samples a quadratic curve at nearly even walking distances along a lane shifted sideways from
 * it. sampleCurve measures the lane with bezierLength, divides that by the wanted count and lets
 * bezierAdvance find each next t. Both walk the same offset points in steps of kStep, so their
 * distances agree.
 */
#include "td/TDBezier.h"

#include "td/TDPathCache.h"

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

}  // namespace

math::Point2 bezierPoint(const math::Point2& p0, const math::Point2& p1, const math::Point2& p2, float t) {
    const float u = 1.0f - t;
    const float a = u * u;
    const float b = 2.0f * t * u;
    const float d = t * t;
    return math::Point2{a * p0.x + b * p1.x + d * p2.x, a * p0.y + b * p1.y + d * p2.y};
}

math::Point2 TDCurve::point(float t) const {
    return bezierPoint(p0, c, p1, t);
}

namespace {

// The normal at t, given the curve's point at t (the offset point has it at hand already).
math::Point2 normalAt(const TDCurve& curve, float t, const math::Point2& a) {
    // The direction is the chord to a point 0.01 further on. At t = 0.995 that would pass the end,
    // so the chord runs back to 0.98 and the flipped sign keeps the normal on the same side.
    float u = t + 0.01f;
    bool flip = false;
    if (u >= 1.0f) {
        u = 0.98f;
        flip = true;
    }
    const math::Point2 b = curve.point(u);
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // The negated test also catches a NaN length. A zero normal leaves the offset point on the
    // centre curve.
    if (!(len >= kMinChord)) {
        return math::Point2{0.0f, 0.0f};
    }
    const float sign = flip ? -1.0f : 1.0f;
    return math::Point2{sign * -dy / len, sign * dx / len};
}

}  // namespace

math::Point2 bezierNormal(const TDCurve& curve, float t) {
    t = std::min(t, 1.0f);
    return normalAt(curve, t, curve.point(t));
}

math::Point2 bezierOffsetPoint(const TDCurve& curve, float t, float lane) {
    const math::Point2 p = curve.point(t);
    // Past t = 1 the point runs on along the extended curve, but the normal stays that of the end.
    const math::Point2 n = t <= 1.0f ? normalAt(curve, t, p) : bezierNormal(curve, t);
    return math::Point2{p.x + lane * n.x, p.y + lane * n.y};
}

float bezierAdvance(const TDCurve& curve, float t, float dist, float lane) {
    if (!(dist > 0.0f)) {
        return t;
    }
    math::Point2 previous = bezierOffsetPoint(curve, t, lane);
    float walked = 0.0f;
    // The result can lie one step beyond the exact distance, and above 1 when the lane ends first,
    // which is how sampleCurve knows to stop.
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
    float length = 0.0f;
    math::Point2 previous = bezierOffsetPoint(curve, 0.0f, lane);
    // Multiplying the index keeps rounding errors from adding up over the 10000 steps.
    for (int i = 1; i * kStep <= 1.0f; ++i) {
        const math::Point2 p = bezierOffsetPoint(curve, i * kStep, lane);
        length += distance(previous, p);
        previous = p;
    }
    return length;
}

void sampleCurve(const TDCurve& curve, float lane, int count, std::vector<TDPathSample>& out) {
    const float length = bezierLength(curve, lane);
    const float step = length / static_cast<float>(std::max(count, 1));
    if (!(length >= kMinLaneLength) || !std::isfinite(length)) {
        out.push_back(makeSample(curve, 0.0f, lane));
        out.push_back(makeSample(curve, 1.0f, lane));
        return;
    }
    float t = 0.0f;
    // The start is always sampled. A lane of 100 with count 10 gives points near 0, 10, 20 and so
    // on; the end itself is not guaranteed.
    do {
        out.push_back(makeSample(curve, t, lane));
        t = bezierAdvance(curve, t, step, lane);
    } while (t <= 1.0f);
}
