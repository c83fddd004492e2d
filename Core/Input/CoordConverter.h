#pragma once

#include "Core/Math/Point2.h"

namespace input {

// Turns window pixels into design coordinates.
class CoordConverter {
public:
    virtual ~CoordConverter() = default;

    virtual math::Point2 ToDesign(const math::Point2& point) const = 0;
    // The point turned for a screen orientation (1 and 3 are the quarter turns).
    virtual math::Point2 Rotate(const math::Point2& point, int orientation) const = 0;
};

}  // namespace input
