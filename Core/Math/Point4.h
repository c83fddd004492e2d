#pragma once

#include <cstdint>

namespace math {

// Four floats; mostly a colour with channels in 0..1.
struct Point4 {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 0.f;

    constexpr Point4() = default;
    constexpr Point4(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}

    // Component-wise product: colour modulation.
    Point4 operator*(const Point4& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }

    // A << 24 | R << 16 | G << 8 | B, each the low byte of trunc(channel x 255): values above 1 wrap.
    uint32_t ToARGB() const;
    static Point4 FromARGB(uint32_t argb);
};

}  // namespace math
