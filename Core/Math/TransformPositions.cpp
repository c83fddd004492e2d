/*
 * Applies one transform to many vertex positions, choosing the way to do it once, before the loop.
 * The constructor either borrows the transform's matrix or copies the pending parts and flags the
 * ones that have an effect. The loop repeats that choice for each vertex, and an identity returns
 * without touching the vertex memory.
 */
#include "Core/Math/TransformPositions.h"

#include <cmath>
#include <cstring>

namespace math {
namespace {

bool IsSignificant(const Point3& v) {
    return std::fabs(v.x) > kPointTolerance || std::fabs(v.y) > kPointTolerance || std::fabs(v.z) > kPointTolerance;
}

}  // namespace

PositionTransform::PositionTransform(const Transform3D& transform) {
    if (transform.IsMatrixMode() || transform.HasRotation()) {
        // In matrix mode the pending getters no longer describe the whole transform. GetMatrix
        // also brings the matrix up to date before its address is kept.
        mMatrix = &transform.GetMatrix();
        return;
    }
    mPre = transform.GetPreTranslate();
    mScale = transform.GetScale();
    mPost = transform.GetPostTranslate();
    mAddPre = IsSignificant(mPre);
    mScaled = transform.HasScale();
    mAddPost = IsSignificant(mPost);
}

void TransformPositions(void* vertices, size_t stride, size_t positionOffset, size_t count,
                        const Transform3D& transform) {
    const PositionTransform change(transform);
    if (change.IsIdentity()) {
        return;
    }
    // Positions are copied in and out because vertex data carries no alignment guarantee for floats.
    auto* bytes = static_cast<unsigned char*>(vertices) + positionOffset;
    for (size_t i = 0; i < count; ++i, bytes += stride) {
        float xyz[3];
        std::memcpy(xyz, bytes, sizeof xyz);
        Point3 position(xyz[0], xyz[1], xyz[2]);
        change.Apply(position);
        xyz[0] = position.x;
        xyz[1] = position.y;
        xyz[2] = position.z;
        std::memcpy(bytes, xyz, sizeof xyz);
    }
}

}  // namespace math
