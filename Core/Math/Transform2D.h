#pragma once

#include "Core/Math/Matrix3.h"
#include "Core/Math/Point2.h"

namespace math {

// A 2D transform that keeps a translation, one rotation or scale, and a following translation pending, and
// builds the matrix only when asked. Operations compose in call order (each acts on the result of the earlier
// ones); once a sequence cannot be kept in the pending parts, it switches to matrix mode and multiplies
// every later operation straight into the matrix.
class Transform2D {
public:
    Transform2D() = default;

    // Clears the pending parts and leaves matrix mode; the matrix is rebuilt on the next GetMatrix.
    void Reset();

    void Translate(float x, float y);
    void Rotate(float radians);
    void RotateDegrees(float degrees);
    void Scale(float sx, float sy);

    const Matrix3& GetMatrix() const;

    bool IsMatrixMode() const { return mMatrixMode; }
    bool HasRotation() const { return mHasRotation; }
    bool HasScale() const { return mHasScale; }
    const Point2& GetPreTranslate() const { return mPreTranslate; }
    const Point2& GetPostTranslate() const { return mPostTranslate; }
    const Point2& GetScale() const { return mScale; }
    float GetAngle() const { return mAngle; }

private:
    void Update() const;
    void EnterMatrixMode();

    mutable Matrix3 mMatrix;
    mutable bool mDirty = true;
    bool mMatrixMode = false;
    bool mHasRotation = false;
    bool mHasScale = false;
    Point2 mPreTranslate;   // made before the rotation or scale
    Point2 mPostTranslate;  // made after it
    Point2 mScale{1.f, 1.f};
    float mAngle = 0.f;  // radians
};

}  // namespace math
