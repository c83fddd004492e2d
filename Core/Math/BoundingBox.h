#pragma once

#include "Core/Math/Point3.h"

#include <cfloat>

namespace math {

// An axis-aligned box. It starts empty (minimum above maximum on every axis), so the first box or point
// added becomes the box.
struct BoundingBox {
    Point3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    Point3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    void AddBox(const BoundingBox& other);
    void AddPoint(const Point3& point);
    // Corners 0-3 run round the bottom (min y), 4-7 the same round the top; any other index gives (0, 0, 0).
    Point3 GetCorner(int index) const;
};

}  // namespace math
