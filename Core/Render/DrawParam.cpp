/*
 * Builds and applies position maps that run a pre-translation, then either a matrix or a scale and
 * a post-translation. Of picks the matrix when the transform rotates or is in matrix mode, and the
 * per-axis steps otherwise.
 */
#include "Core/Render/DrawParam.h"

#include "Core/Math/Point3.h"

#include <cmath>

namespace render {

namespace {

bool Significant(const math::Point2& translation) {
    return std::fabs(translation.x) > math::kPointTolerance || std::fabs(translation.y) > math::kPointTolerance;
}

}  // namespace

PositionMap2D PositionMap2D::Of(const math::Transform2D& transform) {
    PositionMap2D map;
    if (transform.HasRotation() || transform.IsMatrixMode()) {
        // Points into the transform, which must therefore outlive the map.
        map.mMatrix = &transform.GetMatrix();
        return map;
    }
    map.mPre = transform.GetPreTranslate();
    map.mAddPre = Significant(map.mPre);
    map.mScale = transform.GetScale();
    map.mScaled = transform.HasScale();
    map.mPost = transform.GetPostTranslate();
    map.mAddPost = Significant(map.mPost);
    return map;
}

PositionMap2D PositionMap2D::AfterTranslation(float dx, float dy) const {
    PositionMap2D map = *this;
    map.mPre = {mPre.x + dx, mPre.y + dy};
    // Tested against exact zero, so even a shift below the tolerance used by Of switches the step
    // on.
    map.mAddPre = mAddPre || dx != 0.f || dy != 0.f;
    return map;
}

void PositionMap2D::ApplyMatrix(float& x, float& y) const {
    const math::Point2 p = mMatrix->TransformPoint({x, y});
    x = p.x;
    y = p.y;
}

}  // namespace render
