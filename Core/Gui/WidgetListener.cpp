/*
 * Supplies neutral answers for a widget's notifications and the standard behaviour during a mouse
 * capture. Captured moves and drags are sent back as hit tests starting at the capturing widget's
 * own layer, so they reach its ordinary hit listeners but not those of unrelated widgets under the
 * pointer.
 */
#include "Core/Gui/WidgetListener.h"

#include "Core/Gui/Frame.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/Layer.h"
#include "Core/Gui/MouseCapture.h"

namespace widget {

QVResultEnum WidgetListener::OnUpdate(float) {
    return QV_OK;
}
// The two draw callbacks are reached through the delegates that Widget::SetListener puts on the
// layer, so without them they are not called by the widget.
QVResultEnum WidgetListener::OnPreDraw(render::Graphics*, layer::Layer*) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnPostDraw(render::Graphics*, layer::Layer*) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnAttachedToFrame() {
    return QV_OK;
}
QVResultEnum WidgetListener::OnDetachedFromFrame() {
    return QV_OK;
}
QVResultEnum WidgetListener::OnAddedToManager() {
    return QV_OK;
}
QVResultEnum WidgetListener::OnRemovedFromManager() {
    return QV_OK;
}
QVResultEnum WidgetListener::OnHoverChanged(bool) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnHoverWithinChanged(bool) {
    return QV_OK;
}
// A widget reports to this or to the Alt variant, never to both, depending on its own setting.
QVResultEnum WidgetListener::OnDisabledChanged(bool) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnDisabledChangedAlt(bool) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnKeyDown(int) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnKeyUp(int) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnChar(char16_t) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnCapturedMouseDown(MouseCapture*, const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnCapturedMouseDoubleClick(MouseCapture*, const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum WidgetListener::OnCapturedMouseWheel(MouseCapture*, const math::Point3&, int) {
    return QV_OK;
}

// An override that does not call this default also skips the release.
QVResultEnum WidgetListener::OnCapturedMouseUp(MouseCapture* capture, const math::Point3&, int) {
    return ReleaseCaptureOf(capture->mWidget);
}

QVResultEnum WidgetListener::OnCapturedMouseMove(MouseCapture* capture, const math::Point3& point) {
    Widget* widget = capture->mWidget;
    if (!widget->IsInputEnabled() || widget->GetLayer() == nullptr) {
        return QV_OK;
    }
    // The call needs this output, but a move, unlike a drag, does not look at it.
    bool handled = false;
    return widget->GetLayer()->DispatchMouseMove({point.x, point.y, 0.f}, {}, handled);
}

QVResultEnum WidgetListener::OnCapturedMouseDrag(MouseCapture* capture, const math::Point3& point) {
    Widget* widget = capture->mWidget;
    if (!widget->IsInputEnabled() || widget->GetLayer() == nullptr) {
        return QV_OK;
    }
    Frame* frame = widget->GetFrame();
    // Boxes are refreshed from the frame's layer down before the hit test, which would otherwise
    // work with boxes from before the latest changes.
    if (frame != nullptr && frame->GetLayer() != nullptr) {
        frame->GetLayer()->UpdateSubtreeBounds();
    }
    bool handled = false;
    if (QVResultEnum result = widget->GetLayer()->DispatchMouseDrag({point.x, point.y, 0.f}, {}, handled);
        result != QV_OK) {
        return result;
    }
    // Dragging a pressed slider past its edge leaves the drag unhandled, so the frame's hover
    // becomes null while the capture goes on. A handled drag leaves the hover to the listener that
    // took it.
    return handled || frame == nullptr ? QV_OK : frame->SetHoverWidget(nullptr);
}

}  // namespace widget
