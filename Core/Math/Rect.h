#pragma once

namespace math {

// An integer rectangle: layout layers, scissor in target pixels.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr Rect() = default;
    constexpr Rect(int x, int y, int w, int h) : x(x), y(y), w(w), h(h) {}

    // The smallest rectangle holding both.
    Rect Unite(const Rect& other) const;
};

}  // namespace math
