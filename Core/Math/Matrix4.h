#pragma once

#include "Core/Math/Point3.h"

namespace math {

// A 4 x 4 row-major matrix used with row vectors (x, y, z, 1): the translation is elements 12, 13, 14, and
// an operation applied after the others multiplies on the right.
struct Matrix4 {
    float m[16] = {};  // all zero unless built as the identity

    Matrix4() = default;
    explicit Matrix4(bool identity);

    void SetIdentity();

    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    // a . b with b reduced to its 3 x 3 block: a's fourth column is kept, its translation row goes through b.
    static Matrix4 Multiply3x3(const Matrix4& a, const Matrix4& b);
    Matrix4 operator*(const Matrix4& other) const { return Multiply(*this, other); }
    Matrix4& operator*=(const Matrix4& other) { return *this = Multiply(*this, other); }

    void SetTranslation(const Point3& v);
    void Translate(const Point3& v);
    // Writes the diagonal only.
    void SetScale(const Point3& v);
    // this . S(v)
    void Scale(const Point3& v);
    // Writes the 3 x 3 block only: yaw y, pitch x, roll z, applied roll first, then pitch, then yaw.
    void SetRotation(const Point3& euler);
    // this . R(euler) over the 3 x 3 block
    void Rotate(const Point3& euler);

    // v . M with w = 1, translation included, no division.
    void TransformPoint(const Point3& src, Point3& dst) const;
    void TransformPointInPlace(Point3& v) const;
};

}  // namespace math
