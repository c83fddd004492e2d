/*
 * Edits plain pending fields while a sequence still fits them and falls back to a matrix once it
 * does not. The mutators either change those fields and set the dirty flag, or flush through
 * EnterMatrixMode and multiply into the matrix. No mutator sets the flag in matrix mode, so the
 * product gathered there survives later GetMatrix calls.
 */
#include "Core/Math/Transform3D.h"

namespace math {
namespace {

bool IsZero(const Point3& v) {
    return v.x == 0.f && v.y == 0.f && v.z == 0.f;
}

}  // namespace

void Transform3D::Reset() {
    mMatrixMode = false;
    mHasRotation = false;
    mHasScale = false;
    mPreTranslate = {};
    mPostTranslate = {};
    mScale = {1.f, 1.f, 1.f};
    mRotation = {};
    mDirty = true;
}

void Transform3D::Translate(const Point3& v) {
    if (mMatrixMode) {
        mMatrix.Translate(v);
        return;
    }
    mDirty = true;
    (mHasRotation || mHasScale ? mPostTranslate : mPreTranslate) += v;
}

void Transform3D::Rotate(const Point3& euler) {
    if (!mMatrixMode && !mHasRotation && !mHasScale) {
        mDirty = true;
        mHasRotation = true;
        mRotation += euler;
        return;
    }
    EnterMatrixMode();
    mMatrix.Rotate(euler);
}

void Transform3D::Scale(const Point3& v) {
    const bool mirrors = v.x < 0.f || v.y < 0.f || v.z < 0.f;
    // Scales merge per axis: 2 then 3 on x stays pending as 6. A scale after a nonzero post
    // translation must act on that translation too, so it goes to the matrix instead of into
    // mScale.
    if (!mMatrixMode && !mHasRotation && IsZero(mPostTranslate) && !mirrors) {
        mDirty = true;
        mHasScale = true;
        mScale = {mScale.x * v.x, mScale.y * v.y, mScale.z * v.z};
        return;
    }
    EnterMatrixMode();
    mMatrix.Scale(v);
}

void Transform3D::Combine(const Transform3D& other) {
    if (other.mMatrixMode) {
        EnterMatrixMode();
        mMatrix *= other.GetMatrix();
        return;
    }
    if (!IsZero(other.mPreTranslate)) {
        Translate(other.mPreTranslate);
    }
    if (other.mHasScale) {
        Scale(other.mScale);
    }
    if (other.mHasRotation) {
        Rotate(other.mRotation);
    }
    if (!IsZero(other.mPostTranslate)) {
        Translate(other.mPostTranslate);
    }
}

const Matrix4& Transform3D::GetMatrix() const {
    Update();
    return mMatrix;
}

void Transform3D::Update() const {
    if (!mDirty) {
        return;
    }
    mDirty = false;
    mMatrix.SetIdentity();
    mMatrix.SetTranslation(mPreTranslate);
    if (mHasScale) {
        mMatrix.Scale(mScale);
    } else if (mHasRotation) {
        mMatrix.Rotate(mRotation);
    }
    if (!IsZero(mPostTranslate)) {
        mMatrix.Translate(mPostTranslate);
    }
}

// Update has to run before the caller multiplies: while dirty, a later Update would start again
// from identity and lose that product.
void Transform3D::EnterMatrixMode() {
    mMatrixMode = true;
    Update();
}

}  // namespace math
