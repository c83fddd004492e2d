/*
 * Handles each hit in two stages: the OnMouse methods do the frame's bookkeeping and then call the
 * matching OnWidgetMouse method, which is the one to override for a widget's own behaviour.
 * Activation and hover come before the disabled check, so a disabled widget still activates its
 * frame and becomes its hover widget. Release and wheel have no bookkeeping. The handlers use
 * mWidget unchecked, so it must be set before the first hit arrives.
 */
#include "Core/Gui/WidgetHitTestListener.h"

#include "Core/Gui/Frame.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/MouseCapture.h"

namespace widget {

QVResultEnum ActivateFrameOf(Widget* widget) {
    FrameManager* manager = widget->GetManager();
    return manager != nullptr ? manager->SetActiveFrame(widget->GetFrame()) : QV_OK;
}

// The widget only locates the frame; hover may be another widget, or null to clear the hover.
QVResultEnum SetFrameHover(Widget* widget, Widget* hover) {
    Frame* frame = widget->GetFrame();
    return frame != nullptr ? frame->SetHoverWidget(hover) : QV_OK;
}

QVResultEnum WidgetHitTestListener::OnMouseDown(const math::Point3& point, int button) {
    if (QVResultEnum result = ActivateFrameOf(mWidget); result != QV_OK) {
        return result;
    }
    if (mWidget->IsDisabled()) {
        return QV_OK;
    }
    // The capture starts before the widget's own handler runs, and a failure in that handler does
    // not end it. An override of GetCapture can return something other than QV_OK to prevent both
    // the capture and the handler call.
    if (FrameManager* manager = mWidget->GetManager(); manager != nullptr && mWidget->CapturesOnPress()) {
        MouseCapture capture;
        if (QVResultEnum result = GetCapture(point, capture); result != QV_OK) {
            return result;
        }
        manager->StartCapture(capture);
    }
    return OnWidgetMouseDown(point, button);
}

QVResultEnum WidgetHitTestListener::OnMouseUp(const math::Point3& point, int button) {
    return mWidget->IsDisabled() ? QV_OK : OnWidgetMouseUp(point, button);
}

QVResultEnum WidgetHitTestListener::OnMouseDoubleClick(const math::Point3& point, int button) {
    if (QVResultEnum result = ActivateFrameOf(mWidget); result != QV_OK) {
        return result;
    }
    return mWidget->IsDisabled() ? QV_OK : OnWidgetMouseDoubleClick(point, button);
}

// Claiming the hover on every move takes it over from the widget the pointer came from, without a
// separate leave event.
QVResultEnum WidgetHitTestListener::OnMouseMove(const math::Point3& point) {
    if (QVResultEnum result = SetFrameHover(mWidget, mWidget); result != QV_OK) {
        return result;
    }
    return mWidget->IsDisabled() ? QV_OK : OnWidgetMouseMove(point);
}

QVResultEnum WidgetHitTestListener::OnMouseDrag(const math::Point3& point) {
    if (QVResultEnum result = SetFrameHover(mWidget, mWidget); result != QV_OK) {
        return result;
    }
    return mWidget->IsDisabled() ? QV_OK : OnWidgetMouseDrag(point);
}

QVResultEnum WidgetHitTestListener::OnMouseWheel(const math::Point3& point, int delta) {
    return mWidget->IsDisabled() ? QV_OK : OnWidgetMouseWheel(point, delta);
}

QVResultEnum WidgetHitTestListener::OnWidgetMouseDown(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum WidgetHitTestListener::OnWidgetMouseUp(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum WidgetHitTestListener::OnWidgetMouseDoubleClick(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum WidgetHitTestListener::OnWidgetMouseMove(const math::Point3&) {
    return QV_OK;
}
QVResultEnum WidgetHitTestListener::OnWidgetMouseDrag(const math::Point3&) {
    return QV_OK;
}
QVResultEnum WidgetHitTestListener::OnWidgetMouseWheel(const math::Point3&, int) {
    return QV_OK;
}

QVResultEnum WidgetHitTestListener::GetCapture(const math::Point3& point, MouseCapture& capture) {
    // Built from the layer that was notified, so one listener can serve several layers of its
    // widget.
    capture.Set(mWidget, mNotified, point, true);
    return QV_OK;
}

}  // namespace widget
