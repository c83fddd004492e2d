/*
 * Collects 2D transform steps, each acting after those before it, and yields one matrix. Simple
 * sequences stay as pending parts, which Update turns into the matrix on demand. A step the parts
 * cannot express switches to matrix mode, where steps multiply the matrix directly until Reset.
 */
#include "Core/Math/Transform2D.h"

namespace math {
namespace {

bool IsZero(const Point2& v) {
    return v.x == 0.f && v.y == 0.f;
}

}  // namespace

void Transform2D::Reset() {
    mDirty = true;
    mMatrixMode = false;
    mHasRotation = false;
    mHasScale = false;
    mPreTranslate = {};
    mPostTranslate = {};
    mScale = {1.f, 1.f};
    mAngle = 0.f;
}

void Transform2D::Translate(float x, float y) {
    if (mMatrixMode) {
        mMatrix = Matrix3::Multiply(Matrix3::Translation(x, y), mMatrix);
        return;
    }
    mDirty = true;
    // A translation made before any rotation or scale must be turned by a later rotation, so it is
    // kept apart from one made afterwards.
    Point2& target = mHasRotation || mHasScale ? mPostTranslate : mPreTranslate;
    target.x += x;
    target.y += y;
}

void Transform2D::Rotate(float radians) {
    // A rotation after the post-translation must act on it, which the pending parts cannot express.
    if (!mMatrixMode && !mHasScale && IsZero(mPostTranslate)) {
        mDirty = true;
        mHasRotation = true;
        mAngle += radians;
        return;
    }
    EnterMatrixMode();
    mMatrix = Matrix3::Multiply(Matrix3::Rotation(radians), mMatrix);
}

void Transform2D::RotateDegrees(float degrees) {
    Rotate(degrees * 3.1415927f / 180.f);
}

void Transform2D::Scale(float sx, float sy) {
    // Update writes the scale without scaling the pre-translation. Translate by 10, then scale by
    // 2, must give 20, so it needs matrix mode.
    const bool translated = !IsZero(mPreTranslate) || !IsZero(mPostTranslate);
    const bool mirror = sx * mScale.x == -1.f;
    if (!mMatrixMode && !mHasRotation && !translated && sy >= 0.f && (sx >= 0.f || mirror)) {
        mDirty = true;
        mHasScale = true;
        mScale.x *= sx;
        mScale.y *= sy;
        return;
    }
    EnterMatrixMode();
    mMatrix = Matrix3::Multiply(Matrix3::Scaling(sx, sy), mMatrix);
}

const Matrix3& Transform2D::GetMatrix() const {
    Update();
    return mMatrix;
}

void Transform2D::Update() const {
    if (!mDirty) {
        return;
    }
    mDirty = false;
    mMatrix = Matrix3::Translation(mPreTranslate.x, mPreTranslate.y);
    if (mHasScale) {
        mMatrix.m[0][0] = mScale.x;
        // Rotation and scale are never both pending, as each refuses to join the other.
        mMatrix.m[1][1] = mScale.y;
    } else if (mHasRotation) {
        mMatrix = Matrix3::Multiply(Matrix3::Rotation(mAngle), mMatrix);
    }
    if (!IsZero(mPostTranslate)) {
        mMatrix = Matrix3::Multiply(Matrix3::Translation(mPostTranslate.x, mPostTranslate.y), mMatrix);
    }
}

void Transform2D::EnterMatrixMode() {
    mMatrixMode = true;
    // Folds in the pending parts before the caller multiplies; once in matrix mode this does
    // nothing.
    Update();
}

}  // namespace math
