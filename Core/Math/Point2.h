#pragma once

namespace math {

// A position or a size in the plane.
struct Point2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Point2() = default;
    constexpr Point2(float x, float y) : x(x), y(y) {}
};

}  // namespace math
