#include "td/data/TDBezier.h"

#include "td/data/TDPathCache.h"

#include <algorithm>
#include <array>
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

// The steps of a whole lane from t = 0 while t <= 1: t = i * kStep rounds to exactly 1 at the last one.
constexpr int countLaneSteps() {
    int steps = 0;
    while (static_cast<float>(steps + 1) * kStep <= 1.0f) {
        ++steps;
    }
    return steps;
}
constexpr int kLaneSteps = countLaneSteps();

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

// The one walk along a lane: at most steps steps from t0, step k (from 1) ending at t0 + k * kStep. A product,
// not a running sum, so that t carries no rounding drift. Each stretch goes to take(stretch, count), which
// returns false to end the walk.
template <class Take>
void walkLane(const TDCurve& curve, float lane, float t0, int steps, Take&& take) {
    WalkStretch stretch;
    math::Point2 previous = offsetPoint(curve, t0, lane);
    for (int done = 0; done < steps;) {
        const int count = std::min(steps - done, WalkStretch::kCapacity);
        for (int k = 0; k < count; ++k) {
            stretch.mT[k] = t0 + static_cast<float>(done + k + 1) * kStep;
        }
        stretch.measure(curve, lane, count, previous);
        if (!take(stretch, count)) {
            return;
        }
        done += count;
    }
}

// The lengths of the lane's kLaneSteps steps, in order.
using LaneSteps = std::array<float, kLaneSteps>;

// Fills steps from one walk of the lane and returns their sum, the lane's length.
float measureLane(const TDCurve& curve, float lane, LaneSteps& steps) {
    int filled = 0;
    walkLane(curve, lane, 0.0f, kLaneSteps, [&](const WalkStretch& stretch, int count) {
        std::copy_n(stretch.mStep, count, steps.begin() + filled);
        filled += count;
        return true;
    });
    float length = 0.0f;
    for (const float step : steps) {
        length += step;
    }
    return length;
}

}  // namespace

math::Point2 bezierNormal(const TDCurve& curve, float t) {
    t = std::min(t, 1.0f);
    return normalAt(curve, t, curve.point(t));
}

math::Point2 bezierOffsetPoint(const TDCurve& curve, float t, float lane) {
    return offsetPoint(curve, t, lane);
}

float bezierAdvance(const TDCurve& curve, float t, float dist, float lane) {
    // The span also bounds the walk from a t far below the curve.
    const float span = std::min(kAdvanceLimit - t, 2.0f * kAdvanceLimit);
    if (!(dist > 0.0f) || !(span > 0.0f)) {
        return t;
    }
    const int steps = static_cast<int>(std::ceil(span / kStep));
    float reached = t;
    float walked = 0.0f;
    walkLane(curve, lane, t, steps, [&](const WalkStretch& stretch, int count) {
        for (int k = 0; k < count; ++k) {
            walked += stretch.mStep[k];
            if (walked >= dist) {
                reached = stretch.mT[k];
                return false;
            }
        }
        reached = stretch.mT[count - 1];
        return true;
    });
    return reached;
}

float bezierLength(const TDCurve& curve, float lane) {
    LaneSteps steps;
    return measureLane(curve, lane, steps);
}

// One walk of the lane serves both its length and the cuts: a sample wherever the distance walked since the
// last one reaches length / count, as advancing sample by sample does, without walking the lane again. The
// steps live on the stack, so sampling allocates nothing but the samples.
void sampleCurve(const TDCurve& curve, float lane, int count, std::vector<TDPathSample>& out) {
    LaneSteps steps;
    const float length = measureLane(curve, lane, steps);
    out.push_back(makeSample(curve, 0.0f, lane));
    if (!(length >= kMinLaneLength) || !std::isfinite(length)) {
        out.push_back(makeSample(curve, 1.0f, lane));
        return;
    }
    const float piece = length / static_cast<float>(std::max(count, 1));
    float walked = 0.0f;
    for (int i = 0; i < kLaneSteps; ++i) {
        walked += steps[static_cast<size_t>(i)];
        if (walked >= piece) {
            out.push_back(makeSample(curve, static_cast<float>(i + 1) * kStep, lane));
            walked = 0.0f;
        }
    }
}
