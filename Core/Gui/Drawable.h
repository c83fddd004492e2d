#pragma once

#include "Core/Base/Result.h"
#include "Core/Math/BoundingBox.h"
#include "Core/Math/Point3.h"
#include "Core/Math/Point4.h"
#include "Core/Math/Transform3D.h"

#include <cstdint>

namespace render {
class Graphics;
}

namespace layer {

// How much work the scene did since the last reset: the benchmark reads these.
struct SceneCounters {
    uint64_t parentBoxes = 0;  // parent-space boxes recomputed
    uint64_t transforms = 0;   // world transforms rebuilt
};
SceneCounters& Counters();

// Transform, opacity, colour and switches of something drawn, with its boxes cached in three spaces: its own
// content (local), its subtree (local) and the subtree in the parent's space.
class Drawable {
public:
    Drawable() = default;
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;
    virtual ~Drawable() = default;

    virtual QVResultEnum DrawSelf(render::Graphics* graphics) = 0;
    // Recomputes the own box; called by the bounds pass when it is stale.
    virtual void UpdateBounds() {}

    // Each transform setter stores only a real change, which marks the transform dirty and the parent-space
    // box stale.
    void SetX(float x) { SetComponent(mPosition.x, x); }
    void SetY(float y) { SetComponent(mPosition.y, y); }
    void SetZ(float z) { SetComponent(mPosition.z, z); }
    void SetPosition(const math::Point3& position);
    void SetRotationX(float angle) { SetComponent(mRotation.x, angle); }
    void SetRotationY(float angle) { SetComponent(mRotation.y, angle); }
    void SetRotationZ(float angle) { SetComponent(mRotation.z, angle); }
    void SetRotation(const math::Point3& rotation);
    void SetScaleX(float s) { SetComponent(mScale.x, s); }
    void SetScaleY(float s) { SetComponent(mScale.y, s); }
    void SetScaleZ(float s) { SetComponent(mScale.z, s); }
    void SetScale(const math::Point3& scale);
    // For code that changed the transform some other way.
    void MarkTransformChanged();

    void SetOpacity(float opacity) { mOpacity = opacity; }
    void SetVisible(bool visible) { mVisible = visible; }
    void SetHitTestable(bool hitTestable) { mHitTestable = hitTestable; }
    void SetColor(const math::Point4& color) { mColor = color; }
    void SetTinted(bool tinted) { mTinted = tinted; }
    void SetTintAmount(float amount) { mTintAmount = amount; }
    void SetAdditive(bool additive) { mAdditive = additive; }
    // The own content changed: the own box is recomputed on the next bounds pass.
    void InvalidateOwnBox() {
        mOwnBoxValid = false;
        OnBoundsStale();
    }

    const math::Point3& GetPosition() const { return mPosition; }
    const math::Point3& GetRotation() const { return mRotation; }
    const math::Point3& GetScale() const { return mScale; }
    float GetOpacity() const { return mOpacity; }
    bool IsVisible() const { return mVisible; }
    bool IsHitTestable() const { return mHitTestable; }
    bool IsTransformDirty() const { return mTransformDirty; }
    bool IsTinted() const { return mTinted; }
    const math::Point4& GetColor() const { return mColor; }
    float GetTintAmount() const { return mTintAmount; }
    bool IsAdditive() const { return mAdditive; }
    const math::Transform3D& GetWorld() const { return mWorld; }
    bool HasOwnBox() const { return mHasOwnBox; }
    bool IsOwnBoxValid() const { return mOwnBoxValid; }
    const math::BoundingBox& GetOwnBox() const { return mOwnBox; }
    const math::BoundingBox& GetSubtreeBox() const { return mSubtreeBox; }
    bool IsParentBoxValid() const { return mParentBoxValid; }
    const math::BoundingBox& GetParentBox() const { return mParentBox; }

    // A point of the parent's space in local space. An axis of zero scale is not divided: it keeps the
    // parent's offset, so a flattened axis still hits.
    math::Point3 ParentToLocal(const math::Point3& point) const;
    // Not tilted about x or y.
    bool IsFlat() const;
    // This layer's own transform (scale, rotation, translation) followed by the parent's world transform.
    void BuildTransform(const math::Transform3D* parentWorld);
    // parentBox from subtreeBox and this layer's transform.
    void UpdateParentSpaceBounds();

protected:
    // A box of this drawable went stale.
    virtual void OnBoundsStale() {}
    void SetComponent(float& component, float value);
    void MarkBoxStale() {
        mTransformDirty = true;
        mParentBoxValid = false;
        OnBoundsStale();
    }

    math::Point3 mPosition;
    math::Point3 mRotation;
    math::Point3 mScale{1.f, 1.f, 1.f};
    float mOpacity = 1.f;
    bool mVisible = true;
    bool mHitTestable = true;
    bool mTransformDirty = false;
    bool mTinted = false;
    math::Point4 mColor{1.f, 1.f, 1.f, 1.f};
    float mTintAmount = 0.f;
    bool mAdditive = false;
    math::Transform3D mWorld;
    bool mHasOwnBox = false;
    bool mOwnBoxValid = true;
    math::BoundingBox mOwnBox;
    math::BoundingBox mSubtreeBox;
    bool mParentBoxValid = true;
    math::BoundingBox mParentBox;
};

// Empty: both corners at the empty-box sentinels within the point tolerance.
bool IsEmptyBox(const math::BoundingBox& box);
// Half-open on x and y; z has a lower bound only.
bool ContainsInParentBox(const math::BoundingBox& box, const math::Point3& point);

}  // namespace layer
