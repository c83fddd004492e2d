#pragma once

#include "Core/Base/DeferredDeletable.h"
#include "Core/Gui/WidgetContainer.h"
#include "Core/Gui/WidgetTypeId.h"

namespace layer {
class Layer;
}

namespace widget {

class Frame;
class FrameManager;
class WidgetListener;

// An interactive element: one layer shows it (owned or borrowed), children follow it into frames and the
// frame manager, and its listener hears about its life. Children are not deleted with it.
class Widget : public WidgetContainer, public base::DeferredDeletable {
public:
    Widget() = default;
    // Deletes the layer when owned. A widget should be removed before it is deleted; one that is not still
    // leaves its parent's list, and its frame and the manager forget it, without telling anyone.
    ~Widget() override;

    // Detaches the child from this widget's frame and manager (clearing the frame's hover and focus and the
    // manager's capture when they lie in the child's subtree), then from this widget and from its parent layer.
    // A child it does not have: QV_FAIL, nothing told.
    QVResultEnum Remove(Widget* child) override;
    // Appends the child; it joins this widget's frame and manager, its layer goes on top of the parent layer
    // (this widget's layer when none is given), and it inherits this widget's disabled state.
    virtual QVResultEnum AddChild(Widget* child, layer::Layer* parentLayer = nullptr);
    virtual const WidgetTypeId& GetTypeId() const { return TypeId(); }
    static WidgetTypeId& TypeId();

    // Tells the subtree that it joins (or, with null, leaves) the frame.
    QVResultEnum SetFrame(Frame* frame);
    // Tells the subtree that its frame joins (or, with null, leaves) a frame manager.
    QVResultEnum SetManager(FrameManager* manager);
    // With a layer and installDrawDelegates, the layer's pre- and post-draw delegates call the listener;
    // otherwise they are cleared.
    void SetListener(WidgetListener* listener, bool installDrawDelegates = true);
    void SetLayer(layer::Layer* layer, bool owned, bool installDrawDelegates = true);
    // The listener's OnUpdate, then every child's.
    QVResultEnum Update(float dt);
    // The widget's own listener is not told; its children are, where their inherited state changes.
    QVResultEnum SetDisabled(bool disabled);
    // Tells the listener even when the value is unchanged.
    QVResultEnum SetHover(bool value, bool within);

    Widget* GetParent() const { return mParent; }
    Frame* GetFrame() const { return mFrame; }
    // The manager of this widget's frame; null outside one.
    FrameManager* GetManager() const;
    WidgetListener* GetListener() const { return mListener; }
    layer::Layer* GetLayer() const { return mLayer; }
    bool OwnsLayer() const { return mOwnsLayer; }
    bool IsDisabled() const { return mDisabled || mDisabledByAncestor; }
    bool IsDisabledBySelf() const { return mDisabled; }
    bool IsDisabledByAncestor() const { return mDisabledByAncestor; }
    bool IsHovered() const { return mHovered; }
    bool IsHoverWithin() const { return mHoverWithin; }
    bool HoldsCapture() const { return mHoldsCapture; }
    void SetHoldsCapture(bool holds) { mHoldsCapture = holds; }
    bool CapturesOnPress() const { return mCapturesOnPress; }
    void SetCapturesOnPress(bool captures) { mCapturesOnPress = captures; }
    bool IsInputEnabled() const { return mInputEnabled; }
    void SetInputEnabled(bool enabled) { mInputEnabled = enabled; }
    void SetAltDisabledReport(bool alt) { mAltDisabledReport = alt; }
    // This widget or one of its ancestors is the given widget.
    bool IsWithin(const Widget* ancestor) const;

protected:
    Frame* mFrame = nullptr;

private:
    friend class Frame;

    // The frame is going: the subtree's frame pointers are cleared without telling anyone.
    void ForgetFrame();
    QVResultEnum ReportDisabled(bool disabled);
    QVResultEnum PropagateDisabled();

    bool mAltDisabledReport = false;
    Widget* mParent = nullptr;
    WidgetListener* mListener = nullptr;
    layer::Layer* mLayer = nullptr;
    bool mOwnsLayer = false;
    bool mCapturesOnPress = false;
    bool mInputEnabled = true;
    bool mDisabled = false;
    bool mDisabledByAncestor = false;
    bool mHovered = false;
    bool mHoverWithin = false;
    bool mHoldsCapture = false;
};

}  // namespace widget
