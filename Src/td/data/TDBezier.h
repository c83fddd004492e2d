#pragma once

#include "Core/Math/Point2.h"

#include <vector>

struct TDPathSample;

// The quadratic curve from p0 (t = 0) through the control point p1 to p2 (t = 1) at t. Inline: route
// sampling evaluates it on vector lanes.
inline math::Point2 bezierPoint(const math::Point2& p0, const math::Point2& p1, const math::Point2& p2, float t) {
    const float u = 1.0f - t;
    const float a = u * u;
    const float b = 2.0f * t * u;
    const float d = t * t;
    return math::Point2{a * p0.x + b * p1.x + d * p2.x, a * p0.y + b * p1.y + d * p2.y};
}

// A quadratic curve from p0 (t = 0) through the control point c to p1 (t = 1): the shape of a link.
// Lanes shift points sideways along the curve's unit normal by a number of pixels.
struct TDCurve {
    math::Point2 p0;
    math::Point2 c;
    math::Point2 p1;

    math::Point2 point(float t) const { return bezierPoint(p0, c, p1, t); }
};

// Unit normal at t (t clamped to at most 1), from the chord to t + 0.01; near the end the chord looks
// back to 0.98 and the result is flipped so the normal keeps its side. (0, 0) on a degenerate chord.
math::Point2 bezierNormal(const TDCurve& curve, float t);
math::Point2 bezierOffsetPoint(const TDCurve& curve, float t, float lane);
// The t reached after walking distance along the lane in steps of 0.0001 (it may pass 1).
float bezierAdvance(const TDCurve& curve, float t, float distance, float lane);
// Length of the lane, summed over steps of 0.0001 from t = 0 to 1.
float bezierLength(const TDCurve& curve, float lane);
// Evenly spaced samples along the lane from the p0 end: about count + 1 of them. A curve of no length
// gives two samples at its single point, so every sample list can be walked.
void sampleCurve(const TDCurve& curve, float lane, int count, std::vector<TDPathSample>& out);
