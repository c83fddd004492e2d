#pragma once

#include "Core/Base/Result.h"
#include "Core/Gui/LayerAccess.h"
#include "Core/Math/Point3.h"

namespace layer {
class Layer;
}
namespace render {
class Graphics;
}

namespace widget {

class MouseCapture;

// Hears about a widget's life. Every default answers QV_OK; the captured-mouse defaults below do more.
class WidgetListener : public layer::LayerAccess {
public:
    virtual ~WidgetListener() = default;

    virtual QVResultEnum OnUpdate(float dt);
    virtual QVResultEnum OnPreDraw(render::Graphics* graphics, layer::Layer* layer);
    virtual QVResultEnum OnPostDraw(render::Graphics* graphics, layer::Layer* layer);
    virtual QVResultEnum OnAttachedToFrame();
    virtual QVResultEnum OnDetachedFromFrame();
    virtual QVResultEnum OnAddedToManager();
    virtual QVResultEnum OnRemovedFromManager();
    virtual QVResultEnum OnHoverChanged(bool hovered);
    virtual QVResultEnum OnHoverWithinChanged(bool within);
    virtual QVResultEnum OnDisabledChanged(bool disabled);
    virtual QVResultEnum OnDisabledChangedAlt(bool disabled);
    virtual QVResultEnum OnKeyDown(int key);
    virtual QVResultEnum OnKeyUp(int key);
    virtual QVResultEnum OnChar(char16_t character);
    virtual QVResultEnum OnCapturedMouseDown(MouseCapture* capture, const math::Point3& point, int button);
    // Releases the capture and re-sends a move at the pointer.
    virtual QVResultEnum OnCapturedMouseUp(MouseCapture* capture, const math::Point3& point, int button);
    virtual QVResultEnum OnCapturedMouseDoubleClick(MouseCapture* capture, const math::Point3& point, int button);
    // A move hit test into the capturing widget's own layer when its input is enabled.
    virtual QVResultEnum OnCapturedMouseMove(MouseCapture* capture, const math::Point3& point);
    // A drag hit test into the capturing widget's own layer when its input is enabled; when no layer takes it,
    // the frame's hover widget is cleared.
    virtual QVResultEnum OnCapturedMouseDrag(MouseCapture* capture, const math::Point3& point);
    virtual QVResultEnum OnCapturedMouseWheel(MouseCapture* capture, const math::Point3& point, int delta);
};

}  // namespace widget
