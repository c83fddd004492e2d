/*
 * Builds and combines 3D transforms for row vectors. The setters overwrite only their own elements
 * and leave the rest as they were, so they need a matrix already in a known state. Scale and
 * Rotate instead append to the whole transform, translation row included.
 */
#include "Core/Math/Matrix4.h"

#include <cmath>

namespace math {

Matrix4::Matrix4(bool identity) {
    if (identity) {
        SetIdentity();
    }
}

void Matrix4::SetIdentity() {
    for (int i = 0; i < 16; ++i) {
        // In a 4 x 4 array the diagonal is elements 0, 5, 10 and 15, the multiples of 5.
        m[i] = i % 5 == 0 ? 1.f : 0.f;
    }
}

Matrix4 Matrix4::Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            }
            result.m[row * 4 + col] = sum;
        }
    }
    return result;
}

// Equals the full product when b has no translation and its fourth column is (0, 0, 0, 1).
Matrix4 Matrix4::Multiply3x3(const Matrix4& a, const Matrix4& b) {
    Matrix4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            result.m[row * 4 + col] =
                a.m[row * 4] * b.m[col] + a.m[row * 4 + 1] * b.m[4 + col] + a.m[row * 4 + 2] * b.m[8 + col];
        }
        result.m[row * 4 + 3] = a.m[row * 4 + 3];
    }
    return result;
}

void Matrix4::SetTranslation(const Point3& v) {
    m[12] = v.x;
    m[13] = v.y;
    m[14] = v.z;
}

// Matches multiplying by a translation on the right only while the fourth column is (0, 0, 0, 1).
void Matrix4::Translate(const Point3& v) {
    m[12] += v.x;
    m[13] += v.y;
    m[14] += v.z;
}

void Matrix4::SetScale(const Point3& v) {
    m[0] = v.x;
    m[5] = v.y;
    m[10] = v.z;
}

// Row 3 is scaled as well: a translation of 10 on x becomes 20 under a scale of 2.
void Matrix4::Scale(const Point3& v) {
    for (int row = 0; row < 4; ++row) {
        m[row * 4] *= v.x;
        m[row * 4 + 1] *= v.y;
        m[row * 4 + 2] *= v.z;
    }
}

// The angles are in radians. With yaw alone the first row is (cos y, 0, -sin y), so a quarter turn
// takes the x axis to negative z.
void Matrix4::SetRotation(const Point3& euler) {
    const double cx = std::cos(static_cast<double>(euler.x));
    const double sx = std::sin(static_cast<double>(euler.x));
    const double cy = std::cos(static_cast<double>(euler.y));
    const double sy = std::sin(static_cast<double>(euler.y));
    const double cz = std::cos(static_cast<double>(euler.z));
    const double sz = std::sin(static_cast<double>(euler.z));
    const double block[9] = {
        sz * sx * sy + cz * cy,
        sz * cx,
        sz * sx * cy - cz * sy,  //
        sy * sx * cz - sz * cy,
        cz * cx,
        sz * sy + cy * sx * cz,  //
        sy * cx,
        -sx,
        cy * cx,
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            m[row * 4 + col] = static_cast<float>(block[row * 3 + col]);
        }
    }
}

void Matrix4::Rotate(const Point3& euler) {
    // Starts as the identity because SetRotation leaves everything outside the 3 x 3 block alone.
    Matrix4 rotation(true);
    rotation.SetRotation(euler);
    *this = Multiply3x3(*this, rotation);
}

void Matrix4::TransformPoint(const Point3& src, Point3& dst) const {
    dst = {src.x * m[0] + src.y * m[4] + src.z * m[8] + m[12], src.x * m[1] + src.y * m[5] + src.z * m[9] + m[13],
           src.x * m[2] + src.y * m[6] + src.z * m[10] + m[14]};
}

void Matrix4::TransformPointInPlace(Point3& v) const {
    TransformPoint(v, v);  // the result is built before dst is written
}

}  // namespace math
