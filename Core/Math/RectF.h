#pragma once

namespace math {

// A float rectangle: draw destinations, scissor in design coordinates.
struct RectF {
    float x = 0.f;
    float y = 0.f;
    float w = 0.f;
    float h = 0.f;

    constexpr RectF() = default;
    constexpr RectF(float x, float y, float w, float h) : x(x), y(y), w(w), h(h) {}
};

}  // namespace math
