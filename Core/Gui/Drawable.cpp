/*
 * Keeps a drawable's position, rotation and scale, and derives its world transform and its box in
 * the parent's space from them. Both apply scale first, then rotation, then position;
 * ParentToLocal undoes these steps in reverse, so a change of order must be made in all three. A
 * changed component marks the box stale. BuildTransform needs the parent's world transform, and
 * UpdateParentSpaceBounds needs the subtree box, to be current beforehand.
 */
#include "Core/Gui/Drawable.h"

#include "Core/Math/Matrix4.h"

#include <algorithm>
#include <cmath>

namespace layer {

namespace {

bool IsAngle(float angle) {
    return std::fabs(angle) > math::kPointTolerance;
}

bool IsSentinel(float value, float sentinel) {
    return std::fabs(value - sentinel) <= math::kPointTolerance;
}

// Every corner of the box through the rotation; x and y only about z, the first two corners at min z.
math::BoundingBox RotatedBox(const math::BoundingBox& box, const math::Point3& rotation) {
    math::BoundingBox rotated;
    // A turn about x or y mixes z into the other axes, so all eight corners count.
    if (IsAngle(rotation.x) || IsAngle(rotation.y)) {
        math::Matrix4 matrix(true);
        matrix.SetRotation(rotation);
        for (int i = 0; i < 8; ++i) {
            math::Point3 corner;
            matrix.TransformPoint(box.GetCorner(i), corner);
            rotated.AddPoint(corner);
        }
        return rotated;
    }
    // A quarter turn takes the box x 0..2, y 0..1 to x -1..0, y 0..2: the corner (2, 1) lands on
    // (-1, 2).
    const float c = std::cos(rotation.z);
    const float s = std::sin(rotation.z);
    const float xs[4] = {box.min.x, box.max.x, box.max.x, box.min.x};
    const float ys[4] = {box.min.y, box.min.y, box.max.y, box.max.y};
    for (int i = 0; i < 4; ++i) {
        rotated.AddPoint({xs[i] * c - ys[i] * s, xs[i] * s + ys[i] * c, i < 2 ? box.min.z : box.max.z});
    }
    return rotated;
}

}  // namespace

SceneCounters& Counters() {
    // Created on the first call and shared by all callers.
    static SceneCounters counters;
    return counters;
}

bool IsEmptyBox(const math::BoundingBox& box) {
    // The box counts as empty only when all six values are still the starting ones, with min at
    // FLT_MAX and max at -FLT_MAX.
    return IsSentinel(box.min.x, FLT_MAX) && IsSentinel(box.min.y, FLT_MAX) && IsSentinel(box.min.z, FLT_MAX) &&
           IsSentinel(box.max.x, -FLT_MAX) && IsSentinel(box.max.y, -FLT_MAX) && IsSentinel(box.max.z, -FLT_MAX);
}

bool ContainsInParentBox(const math::BoundingBox& box, const math::Point3& point) {
    // The upper edges in x and y are excluded, so a point at x = 10 belongs to a box 10..20 and
    // not to its neighbour 0..10. In z only the lower bound is tested.
    return box.min.x <= point.x && point.x < box.max.x && box.min.y <= point.y && point.y < box.max.y &&
           box.min.z <= point.z;
}

void Drawable::SetComponent(float& component, float value) {
    // Setting the value a component already has leaves the box valid and saves rebuilding it.
    if (component != value) {
        component = value;
        MarkBoxStale();
    }
}

void Drawable::SetPosition(const math::Point3& position) {
    SetX(position.x);
    SetY(position.y);
    SetZ(position.z);
}

void Drawable::SetRotation(const math::Point3& rotation) {
    SetRotationX(rotation.x);
    SetRotationY(rotation.y);
    SetRotationZ(rotation.z);
}

void Drawable::SetScale(const math::Point3& scale) {
    SetScaleX(scale.x);
    SetScaleY(scale.y);
    SetScaleZ(scale.z);
}

void Drawable::MarkTransformChanged() {
    MarkBoxStale();
}

math::Point3 Drawable::ParentToLocal(const math::Point3& point) const {
    // With position (10, 0), a quarter turn about z and scale 2, the point (10, 4) becomes (0, 4),
    // then (4, 0), then (2, 0). Rotation about x and y is not undone, so the result is exact only
    // for a drawable that IsFlat accepts.
    math::Point3 local = point - mPosition;
    if (IsAngle(mRotation.z)) {
        const float c = std::cos(mRotation.z);
        const float s = std::sin(mRotation.z);
        local = {local.x * c + local.y * s, local.y * c - local.x * s, local.z};
    }
    const auto unscale = [](float& value, float scale) {
        // A zero scale has no inverse; the value is kept instead of being divided by zero.
        if (scale != 1.f && scale != 0.f) {
            value /= scale;
        }
    };
    unscale(local.x, mScale.x);
    unscale(local.y, mScale.y);
    unscale(local.z, mScale.z);
    return local;
}

bool Drawable::IsFlat() const {
    return !IsAngle(mRotation.x) && !IsAngle(mRotation.y);
}

void Drawable::BuildTransform(const math::Transform3D* parentWorld) {
    ++Counters().transforms;
    mWorld.Reset();
    // Steps that would change nothing are skipped to save work. The tests here are exact, so even
    // an angle that IsAngle ignores goes into the matrix.
    if (mScale.x != 1.f || mScale.y != 1.f || mScale.z != 1.f) {
        mWorld.Scale(mScale);
    }
    if (mRotation.x != 0.f || mRotation.y != 0.f || mRotation.z != 0.f) {
        mWorld.Rotate(mRotation);
    }
    if (mPosition.x != 0.f || mPosition.y != 0.f || mPosition.z != 0.f) {
        mWorld.Translate(mPosition);
    }
    if (parentWorld != nullptr) {
        // The parent comes last, after the drawable's own transform has brought the points into
        // the parent's space.
        mWorld.Combine(*parentWorld);
    }
}

void Drawable::UpdateParentSpaceBounds() {
    ++Counters().parentBoxes;
    mParentBox = mSubtreeBox;
    // An empty box must keep its starting values: scaled by 0.5, for example, IsEmptyBox would no
    // longer recognise it.
    if (IsEmptyBox(mParentBox)) {
        return;
    }
    const auto scaleAxis = [](float& min, float& max, float scale) {
        if (scale != 1.f) {
            min *= scale;
            max *= scale;
        }
    };
    scaleAxis(mParentBox.min.x, mParentBox.max.x, mScale.x);
    scaleAxis(mParentBox.min.y, mParentBox.max.y, mScale.y);
    scaleAxis(mParentBox.min.z, mParentBox.max.z, mScale.z);
    // Rotation turns about the drawable's own origin, so it has to happen before the box is moved
    // to its position.
    if (IsAngle(mRotation.x) || IsAngle(mRotation.y) || IsAngle(mRotation.z)) {
        mParentBox = RotatedBox(mParentBox, mRotation);
    }
    const auto moveAxis = [](float& min, float& max, float offset) {
        if (offset != 0.f) {
            min += offset;
            max += offset;
        }
    };
    moveAxis(mParentBox.min.x, mParentBox.max.x, mPosition.x);
    moveAxis(mParentBox.min.y, mParentBox.max.y, mPosition.y);
    moveAxis(mParentBox.min.z, mParentBox.max.z, mPosition.z);
}

}  // namespace layer
