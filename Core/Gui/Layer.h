#pragma once

#include "Core/Base/Delegate.h"
#include "Core/Base/SharedPtr.h"
#include "Core/Gui/Drawable.h"
#include "Core/Gui/HitTestListener.h"

#include <cstddef>
#include <vector>

namespace layer {

class Layer;

// Called around a layer's drawing; a nonzero result stops the drawing.
using DrawDelegate = base::Delegate2<render::Graphics*, Layer*, QVResultEnum>;
using DrawDelegatePtr = base::SharedPtr<DrawDelegate>;

// A node of the scene: draws itself, then its children bottom-most first, all under its transform and
// opacity; answers mouse events by hit testing its subtree top-most first. Children are not owned.
class Layer : public Drawable {
public:
    using Children = std::vector<Layer*>;

    Layer() = default;
    // Leaves its parent and orphans its children, so neither keeps a pointer to a freed layer.
    ~Layer() override;

    QVResultEnum DrawSelf(render::Graphics* graphics) override;
    virtual QVResultEnum Draw(render::Graphics* graphics);
    // Whether the local point hits the layer's own content; a plain layer has none.
    virtual bool HitTestPixel(const math::Point3& local);

    // Moves the layer here from its current parent, as the top-most child or at a child index (0 is the
    // bottom-most; past the end appends).
    void AddChild(Layer* child);
    void InsertChild(Layer* child, size_t index);
    // A layer that is not a child changes nothing.
    void RemoveChild(Layer* child);

    Layer* GetParent() const { return mParent; }
    const Children& GetChildren() const { return mChildren; }
    Children::const_reverse_iterator ChildrenRBegin() const { return mChildren.crbegin(); }
    Children::const_reverse_iterator ChildrenREnd() const { return mChildren.crend(); }

    void SetListener(HitTestListener* listener) { mListener = listener; }
    HitTestListener* GetListener() const { return mListener; }
    void SetPreDraw(DrawDelegatePtr draw) { mPreDraw = std::move(draw); }
    void SetPostDraw(DrawDelegatePtr draw) { mPostDraw = std::move(draw); }
    const DrawDelegatePtr& GetPreDraw() const { return mPreDraw; }
    const DrawDelegatePtr& GetPostDraw() const { return mPostDraw; }

    // Rebuilds the world transform when this layer or an ancestor moved since the last build.
    void UpdateTransform();
    void UpdateOpacity();
    void SetOpacityFromParentEffective(bool fromEffective) { mOpacityFromParentEffective = fromEffective; }
    float GetEffectiveOpacity() const { return mEffectiveOpacity; }
    float GetPassedOpacity() const { return mPassedOpacity; }

    // Brings the subtree's boxes up to date along changed paths; true when this layer's parent box changed.
    bool UpdateSubtreeBounds();

    // A hit test of the subtree with the point in this layer's parent space (design space with z = 0 for a
    // frame's root). On success handled tells whether a listener consumed the event; on failure it is left.
    QVResultEnum DispatchMouseDown(const math::Point3& point, const OnMouseDown& event, bool& handled);
    QVResultEnum DispatchMouseUp(const math::Point3& point, const OnMouseUp& event, bool& handled);
    QVResultEnum DispatchMouseMove(const math::Point3& point, const OnMouseMove& event, bool& handled);
    QVResultEnum DispatchMouseDrag(const math::Point3& point, const OnMouseDrag& event, bool& handled);
    QVResultEnum DispatchMouseWheel(const math::Point3& point, const OnMouseWheel& event, bool& handled);

protected:
    // Marks the path to the root, so that the bounds pass visits only subtrees with something stale.
    void OnBoundsStale() override;

private:
    void Attach(Layer* child);

    Layer* mParent = nullptr;
    Children mChildren;
    HitTestListener* mListener = nullptr;
    DrawDelegatePtr mPreDraw;
    DrawDelegatePtr mPostDraw;
    bool mParentChanged = false;
    bool mChildrenChanged = false;  // the child list or a child's box changed since the last bounds pass
    bool mSubtreeDirty = true;      // something in the subtree is stale; then so are all the ancestors
    bool mOpacityFromParentEffective = true;
    float mPassedOpacity = 1.f;
    float mEffectiveOpacity = 1.f;
};

// A design-space point (z = 0) in the local space of the layer: through every layer from the root of its
// tree down to it; a tilted layer passes the point on unchanged.
math::Point3 ToLayerSpace(const Layer* layer, const math::Point3& point);

}  // namespace layer
