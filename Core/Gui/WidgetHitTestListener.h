#pragma once

#include "Core/Gui/HitTestListener.h"

namespace widget {

class MouseCapture;
class Widget;

// Turns mouse hits on a widget's layers into the widget's events: a press activates the widget's frame and
// may start a capture, a move or drag makes the widget the frame's hover widget. A disabled widget's own
// handlers are not called. The state is left as it is, so a hit on a widget is consumed.
class WidgetHitTestListener : public layer::HitTestListener {
public:
    explicit WidgetHitTestListener(Widget* widget = nullptr) : mWidget(widget) {}

    void SetWidget(Widget* widget) { mWidget = widget; }
    Widget* GetWidget() const { return mWidget; }

    QVResultEnum OnMouseDown(const math::Point3& point, int button) override;
    QVResultEnum OnMouseUp(const math::Point3& point, int button) override;
    QVResultEnum OnMouseDoubleClick(const math::Point3& point, int button) override;
    QVResultEnum OnMouseMove(const math::Point3& point) override;
    QVResultEnum OnMouseDrag(const math::Point3& point) override;
    QVResultEnum OnMouseWheel(const math::Point3& point, int delta) override;

    virtual QVResultEnum OnWidgetMouseDown(const math::Point3& point, int button);
    virtual QVResultEnum OnWidgetMouseUp(const math::Point3& point, int button);
    virtual QVResultEnum OnWidgetMouseDoubleClick(const math::Point3& point, int button);
    virtual QVResultEnum OnWidgetMouseMove(const math::Point3& point);
    virtual QVResultEnum OnWidgetMouseDrag(const math::Point3& point);
    virtual QVResultEnum OnWidgetMouseWheel(const math::Point3& point, int delta);
    // The capture a press starts: the widget, the notified layer and the point in its space, parent space.
    virtual QVResultEnum GetCapture(const math::Point3& point, MouseCapture& capture);

protected:
    Widget* mWidget;

};

// Makes the widget's frame the active frame of its manager; nothing outside a manager.
QVResultEnum ActivateFrameOf(Widget* widget);
// Makes hover the hover widget of the widget's frame; nothing outside a frame.
QVResultEnum SetFrameHover(Widget* widget, Widget* hover);

}  // namespace widget
