#pragma once

#include "Core/Math/Matrix4.h"
#include "Core/Math/Point3.h"

namespace math {

// The 3D counterpart of Transform2D over row vectors: a translation, the first rotation or a scale, and a
// following translation stay pending; the matrix is built lazily. Operations compose in call order.
class Transform3D {
public:
    Transform3D() = default;

    // Clears the pending parts and leaves matrix mode; the matrix is rebuilt on the next GetMatrix.
    void Reset();

    void Translate(const Point3& v);
    // Euler angles in radians: x pitch, y yaw, z roll.
    void Rotate(const Point3& euler);
    void Scale(const Point3& v);
    // Applies other after this transform.
    void Combine(const Transform3D& other);

    const Matrix4& GetMatrix() const;

    bool IsMatrixMode() const { return mMatrixMode; }
    bool HasRotation() const { return mHasRotation; }
    bool HasScale() const { return mHasScale; }
    const Point3& GetPreTranslate() const { return mPreTranslate; }
    const Point3& GetPostTranslate() const { return mPostTranslate; }
    const Point3& GetScale() const { return mScale; }
    const Point3& GetRotation() const { return mRotation; }

private:
    void Update() const;
    void EnterMatrixMode();

    bool mMatrixMode = false;
    bool mHasRotation = false;
    bool mHasScale = false;
    Point3 mPreTranslate;   // made before the rotation or scale
    Point3 mPostTranslate;  // made after it
    Point3 mScale{1.f, 1.f, 1.f};
    Point3 mRotation;
    mutable Matrix4 mMatrix{true};
    mutable bool mDirty = true;
};

}  // namespace math
