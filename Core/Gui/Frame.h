#pragma once

#include "Core/Gui/Widget.h"
#include "Core/Math/RectF.h"

namespace layer {
class RectHitLayer;
}
namespace render {
class Graphics;
}

namespace widget {

class FrameManager;

// A top-level widget in the frame manager's stack: an invisible hit rectangle as its layer, an active flag,
// the widget under the pointer and the widget that receives keys (the frame itself unless another is set).
class Frame : public Widget {
public:
    Frame();
    // Leaves its manager and its widgets quietly, so that none of them keeps a pointer to it.
    ~Frame() override;

    QVResultEnum SetActive(bool active);
    // Moves the hover from the current widget to the given one (or none), telling only the widgets whose
    // hovered or hoverWithin state changes, and makes this frame the manager's hover frame.
    QVResultEnum SetHoverWidget(Widget* widget);
    void SetFocusWidget(Widget* widget) { mFocus = widget; }
    void SetHitRect(const math::RectF& rect);
    QVResultEnum Draw(render::Graphics* graphics);

    // To the focus widget's listener.
    QVResultEnum OnKeyDown(int key);
    QVResultEnum OnKeyUp(int key);
    QVResultEnum OnChar(char16_t character);

    // A hit test of the frame's layer at the design-space point.
    QVResultEnum HitTestMouseDown(float x, float y, int button, bool& handled);
    QVResultEnum HitTestMouseUp(float x, float y, int button, bool& handled);
    QVResultEnum HitTestMouseMove(float x, float y, bool& handled);
    QVResultEnum HitTestMouseDrag(float x, float y, bool& handled);
    QVResultEnum HitTestMouseWheel(float x, float y, int delta, bool& handled);

    // Before the widget's subtree leaves this frame: hover and focus, and the manager's capture, let go of it.
    QVResultEnum ForgetSubtree(Widget* root);

    bool IsActive() const { return mActive; }
    Widget* GetHoverWidget() const { return mHover; }
    Widget* GetFocusWidget() const { return mFocus; }
    layer::RectHitLayer* GetHitLayer() const { return mHitLayer; }

protected:
    virtual QVResultEnum OnActivated();
    virtual QVResultEnum OnDeactivated();

private:
    friend class FrameManager;
    friend class Widget;

    // A widget being deleted: hover, focus and the capture let go of it and its subtree without telling anyone.
    void Drop(Widget* widget);

    FrameManager* mManager = nullptr;
    layer::RectHitLayer* mHitLayer;
    bool mActive = false;
    Widget* mHover = nullptr;
    Widget* mFocus;
};

}  // namespace widget
