#pragma once

#include "Core/Math/Transform3D.h"

#include <cstddef>

namespace math {

// A transform of single positions, prepared once: the matrix with a rotation or in matrix mode, otherwise the
// pending parts applied directly, translations within the point tolerance on every axis skipped.
class PositionTransform {
public:
    // Changes nothing.
    PositionTransform() = default;
    explicit PositionTransform(const Transform3D& transform);

    bool IsIdentity() const { return mMatrix == nullptr && !mAddPre && !mScaled && !mAddPost; }

    void Apply(Point3& p) const {
        if (mMatrix != nullptr) {
            mMatrix->TransformPointInPlace(p);
            return;
        }
        if (mAddPre) {
            p += mPre;
        }
        if (mScaled) {
            p = {p.x * mScale.x, p.y * mScale.y, p.z * mScale.z};
        }
        if (mAddPost) {
            p += mPost;
        }
    }

private:
    const Matrix4* mMatrix = nullptr;  // the transform's own, which outlives this
    Point3 mPre;
    Point3 mScale;
    Point3 mPost;
    bool mAddPre = false;
    bool mScaled = false;
    bool mAddPost = false;
};

// Transforms in place the position (three floats at positionOffset) of each of count vertices laid out
// stride bytes apart, as PositionTransform does.
void TransformPositions(void* vertices, size_t stride, size_t positionOffset, size_t count,
                        const Transform3D& transform);

}  // namespace math
