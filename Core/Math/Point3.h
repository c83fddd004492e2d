/*
 * Holds a 3D point whose equality allows a small tolerance on each axis, while its arithmetic is
 * exact component by component.
 */
#pragma once

#include <cmath>

namespace math {

// Two points closer than this on every axis count as the same point.
inline constexpr float kPointTolerance = 0.0002f;

struct Point3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Point3() = default;
    constexpr Point3(float x, float y, float z) : x(x), y(y), z(z) {}

    // Not transitive: x values 0 and 0.00015 match, as do 0.00015 and 0.0003, but 0 and 0.0003
    // differ. A not-a-number coordinate equals nothing, itself included.
    bool operator==(const Point3& other) const {
        return std::fabs(x - other.x) <= kPointTolerance && std::fabs(y - other.y) <= kPointTolerance &&
               std::fabs(z - other.z) <= kPointTolerance;
    }
    bool operator!=(const Point3& other) const { return !(*this == other); }

    Point3 operator+(const Point3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Point3 operator-(const Point3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Point3& operator+=(const Point3& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
};

}  // namespace math
