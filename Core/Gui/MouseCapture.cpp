/*
 * Converts mouse events from design space to the capture layer's space and passes them to the
 * capturing widget's listener, whose result is returned. Set must have named a widget before an
 * event is sent, because the Send methods use mWidget without a check. The layer may be null;
 * points then stay in design space with z = 0.
 */
#include "Core/Gui/MouseCapture.h"

#include "Core/Gui/FrameManager.h"
#include "Core/Gui/Layer.h"
#include "Core/Gui/Widget.h"
#include "Core/Gui/WidgetListener.h"

namespace widget {

// The press point is stored unconverted, so the caller passes it in the space that parentSpace
// selects.
void MouseCapture::Set(Widget* widget, layer::Layer* layer, const math::Point3& point, bool parentSpace) {
    mWidget = widget;
    mLayer = layer;
    mPoint = point;
    mParentSpace = parentSpace;
}

// Only the pointers are cleared; the point and the space flag keep their old values until the next
// Set.
void MouseCapture::Reset() {
    mWidget = nullptr;
    mLayer = nullptr;
}

math::Point3 MouseCapture::ToCaptureSpace(const math::Point3& point) const {
    if (mLayer == nullptr) {
        return {point.x, point.y, 0.f};
    }
    if (!mParentSpace) {
        return layer::ToLayerSpace(mLayer, point);
    }
    // Leaves out the capture layer's own transform, so the coordinates stay steady while a drag
    // moves that layer itself. A root layer's parent space is design space.
    return mLayer->GetParent() != nullptr ? layer::ToLayerSpace(mLayer->GetParent(), point)
                                          : math::Point3{point.x, point.y, 0.f};
}

QVResultEnum MouseCapture::SendMouseDown(const math::Point3& point, int button) {
    WidgetListener* listener = mWidget->GetListener();
    return listener != nullptr ? listener->OnCapturedMouseDown(this, ToCaptureSpace(point), button) : QV_OK;
}

// A listener that is present has to release the capture itself; nothing here does it after the
// call.
QVResultEnum MouseCapture::SendMouseUp(const math::Point3& point, int button) {
    WidgetListener* listener = mWidget->GetListener();
    return listener != nullptr ? listener->OnCapturedMouseUp(this, ToCaptureSpace(point), button)
                               : ReleaseCaptureOf(mWidget);
}

QVResultEnum MouseCapture::SendMouseDoubleClick(const math::Point3& point, int button) {
    WidgetListener* listener = mWidget->GetListener();
    return listener != nullptr ? listener->OnCapturedMouseDoubleClick(this, ToCaptureSpace(point), button) : QV_OK;
}

QVResultEnum MouseCapture::SendMouseMove(const math::Point3& point) {
    WidgetListener* listener = mWidget->GetListener();
    return listener != nullptr ? listener->OnCapturedMouseMove(this, ToCaptureSpace(point)) : QV_OK;
}

QVResultEnum MouseCapture::SendMouseDrag(const math::Point3& point) {
    WidgetListener* listener = mWidget->GetListener();
    return listener != nullptr ? listener->OnCapturedMouseDrag(this, ToCaptureSpace(point)) : QV_OK;
}

QVResultEnum MouseCapture::SendMouseWheel(const math::Point3& point, int delta) {
    WidgetListener* listener = mWidget->GetListener();
    return listener != nullptr ? listener->OnCapturedMouseWheel(this, ToCaptureSpace(point), delta) : QV_OK;
}

// The manager is not told which widget asks, so this is meant for the one that holds the capture.
// A widget without a manager has nothing to release and succeeds.
QVResultEnum ReleaseCaptureOf(Widget* widget) {
    FrameManager* manager = widget->GetManager();
    return manager != nullptr ? manager->ReleaseCapture(true) : QV_OK;
}

}  // namespace widget
