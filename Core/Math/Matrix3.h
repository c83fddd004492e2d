#pragma once

#include "Core/Math/Point2.h"

namespace math {

// A 3 x 3 row-major matrix for 2D transforms, used with column vectors (x, y, 1): the translation sits in the
// third column (m[0][2], m[1][2]).
struct Matrix3 {
    float m[3][3] = {};  // all zero

    static Matrix3 Identity();
    static Matrix3 Translation(float x, float y);
    // [[cos a, sin a, 0], [-sin a, cos a, 0], [0, 0, 1]]
    static Matrix3 Rotation(float radians);
    static Matrix3 Scaling(float sx, float sy);

    // The ordinary product a . b.
    static Matrix3 Multiply(const Matrix3& a, const Matrix3& b);

    Point2 TransformPoint(const Point2& point) const;
};

}  // namespace math
