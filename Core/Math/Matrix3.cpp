/*
 * Builds 2D transforms and applies them to points. Points are column vectors, so in a product a .
 * b the right-hand b acts first, and a later transform is multiplied on the left.
 */
#include "Core/Math/Matrix3.h"

#include <cmath>

namespace math {

Matrix3 Matrix3::Identity() {
    return Scaling(1.f, 1.f);
}

Matrix3 Matrix3::Translation(float x, float y) {
    Matrix3 result = Identity();
    result.m[0][2] = x;
    result.m[1][2] = y;
    return result;
}

// A positive angle takes the x axis towards negative y: a quarter turn sends (1, 0) to (0, -1).
Matrix3 Matrix3::Rotation(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix3 result;
    result.m[0][0] = c;
    result.m[0][1] = s;
    result.m[1][0] = -s;
    result.m[1][1] = c;
    result.m[2][2] = 1.f;
    return result;
}

Matrix3 Matrix3::Scaling(float sx, float sy) {
    Matrix3 result;
    result.m[0][0] = sx;
    result.m[1][1] = sy;
    result.m[2][2] = 1.f;
    return result;
}

Matrix3 Matrix3::Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 result;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            result.m[row][col] = a.m[row][0] * b.m[0][col] + a.m[row][1] * b.m[1][col] + a.m[row][2] * b.m[2][col];
        }
    }
    return result;
}

// The third row is not used, so there is no division.
Point2 Matrix3::TransformPoint(const Point2& point) const {
    return {m[0][0] * point.x + m[0][1] * point.y + m[0][2], m[1][0] * point.x + m[1][1] * point.y + m[1][2]};
}

}  // namespace math
