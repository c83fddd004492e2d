/*
 * Restarts the shared random counter at 0, draws 400 points and checks that they keep to the ring
 * and reach all four quadrants.
 */
#include "td/sim/RandomPointInRing.h"

#include "Core/Math/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RandomPointInRingTest, PointsLieBetweenTheRadiiAllAroundTheCentre) {
    math::SetRandomCounter(0);
    int quadrants[4] = {};
    for (int i = 0; i < 400; ++i) {
        const math::Point2 p = randomPointInRing(100.0f, -40.0f, 25.0f, 50.0f);
        const float dx = p.x - 100.0f;
        const float dy = p.y + 40.0f;
        const float distance = std::sqrt(dx * dx + dy * dy);
        ASSERT_GE(distance, 25.0f - 1e-3f) << i;
        ASSERT_LE(distance, 50.0f + 1e-3f) << i;
        // dx below 0 adds 1, dy below 0 adds 2: (-30, 10) counts in slot 1.
        ++quadrants[(dx < 0.0f ? 1 : 0) + (dy < 0.0f ? 2 : 0)];
    }
    for (int count : quadrants) {
        EXPECT_GT(count, 50);
    }
    math::SetRandomCounter(0);
}

}  // namespace
