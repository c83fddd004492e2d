#pragma once

#include "Core/Gui/WidgetHitTestListener.h"
#include "Core/Gui/WidgetListener.h"
#include "Core/Gui/WidgetMediator.h"

namespace widget {

class Button;

// Drives a button: its widget listener and the hit listener of its layers. It keeps the button's look
// (normal, hovered, pressed) in step with hover, presses, releases and the disabled state, and clicks it on a
// release over it. Every new look goes through SetVisualState first and is kept only when that succeeds.
class ButtonMediator : public WidgetListener, public WidgetHitTestListener, public WidgetMediator {
public:
    ButtonMediator() = default;

    // Becomes the button's listener (with draw delegates), its mediator (owned as asked) and its hit listener's
    // widget.
    QVResultEnum Attach(Button* button, bool owned);
    // Shows the look; the stock mediator has none to show.
    virtual QVResultEnum SetVisualState(int state);

    QVResultEnum OnHoverChanged(bool hovered) override;
    QVResultEnum OnDisabledChanged(bool disabled) override;
    QVResultEnum OnCapturedMouseUp(MouseCapture* capture, const math::Point3& point, int button) override;
    QVResultEnum OnWidgetMouseDown(const math::Point3& point, int button) override;
    QVResultEnum GetCapture(const math::Point3& point, MouseCapture& capture) override;

    Button* GetButton() const { return mButton; }

protected:
    // Shows and keeps the look unless it is the current one.
    QVResultEnum ChangeVisualState(int state);

    Button* mButton = nullptr;
};

}  // namespace widget
