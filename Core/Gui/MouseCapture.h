#pragma once

#include "Core/Base/Result.h"
#include "Core/Math/Point3.h"

namespace layer {
class Layer;
}

namespace widget {

class Widget;

// A widget's hold on the mouse: while the frame manager keeps one, mouse events skip hit testing and reach
// the widget's listener in the space of the layer that started it.
class MouseCapture {
public:
    void Set(Widget* widget, layer::Layer* layer, const math::Point3& point, bool parentSpace);
    void Reset();

    // A design-space point in the capture layer's parent space (parentSpace) or its own local space.
    math::Point3 ToCaptureSpace(const math::Point3& point) const;

    // Forward an event to the capturing widget's listener. A widget without a listener still lets go of the
    // capture on the button release, so that it cannot swallow the mouse for good.
    QVResultEnum SendMouseDown(const math::Point3& point, int button);
    QVResultEnum SendMouseUp(const math::Point3& point, int button);
    QVResultEnum SendMouseDoubleClick(const math::Point3& point, int button);
    QVResultEnum SendMouseMove(const math::Point3& point);
    QVResultEnum SendMouseDrag(const math::Point3& point);
    QVResultEnum SendMouseWheel(const math::Point3& point, int delta);

    Widget* mWidget = nullptr;
    layer::Layer* mLayer = nullptr;
    math::Point3 mPoint;      // the press point in the capture layer's space
    bool mParentSpace = true;
};

// Releases the frame manager's capture, which the widget holds, and re-sends a move at the pointer.
QVResultEnum ReleaseCaptureOf(Widget* widget);

}  // namespace widget
