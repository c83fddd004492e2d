/*
 * Turns a random angle and distance into an offset from the centre; distance is drawn linearly,
 * not by area, so points crowd towards the inner radius.
 */
#include "td/sim/RandomPointInRing.h"

#include "Core/Math/Random.h"

#include <cmath>

math::Point2 randomPointInRing(float cx, float cy, float a, float b) {
    const float angle = math::Random() * 2.0f * 3.14159265f;  // a full turn, in radians
    // With b 10 and a 30, a draw of 0.5 gives 20.
    const float distance = b + math::Random() * (a - b);
    return math::Point2{cx + std::cos(angle) * distance, cy + std::sin(angle) * distance};
}
