/*
 * Turns a button's widget events into its look and its clicks. Attach must come first, since the
 * handlers use the button without a null check. Look changes go through ChangeVisualState, which
 * calls the overridable SetVisualState and records the new state.
 */
#include "Core/Gui/ButtonMediator.h"

#include "Core/Gui/Button.h"
#include "Core/Gui/MouseCapture.h"

namespace widget {

QVResultEnum ButtonMediator::Attach(Button* button, bool owned) {
    mButton = button;
    mMediated = button;
    SetWidget(button);
    button->SetListener(this, true);
    button->SetMediator(this, owned);
    return QV_OK;
}

QVResultEnum ButtonMediator::SetVisualState(int) {
    return QV_OK;
}

QVResultEnum ButtonMediator::ChangeVisualState(int state) {
    if (state == mButton->mVisualState) {
        return QV_OK;
    }
    if (QVResultEnum result = SetVisualState(state); result != QV_OK) {
        return result;
    }
    // Recorded only after success, so a failed change is tried again at the next request for that
    // state.
    mButton->mVisualState = state;
    return QV_OK;
}

QVResultEnum ButtonMediator::OnHoverChanged(bool hovered) {
    if (!hovered || mButton->IsDisabled()) {
        return ChangeVisualState(BUTTON_NORMAL);
    }
    // A pointer that returns while the button still holds the capture shows it pressed again, not
    // just hovered.
    return ChangeVisualState(mButton->HoldsCapture() ? BUTTON_PRESSED : BUTTON_HOVERED);
}

QVResultEnum ButtonMediator::OnDisabledChanged(bool disabled) {
    if (disabled) {
        return ChangeVisualState(BUTTON_NORMAL);
    }
    // A button enabled under a resting pointer looks hovered at once, without waiting for a move.
    return ChangeVisualState(mButton->IsHovered() ? BUTTON_HOVERED : BUTTON_NORMAL);
}

QVResultEnum ButtonMediator::OnCapturedMouseUp(MouseCapture* capture, const math::Point3& point, int button) {
    // Releasing re-sends a move at the pointer first, so the hover below is the one at the release point.
    if (QVResultEnum result = WidgetListener::OnCapturedMouseUp(capture, point, button); result != QV_OK) {
        return result;
    }
    if (!mButton->IsHovered()) {
        return ChangeVisualState(BUTTON_NORMAL);
    }
    // The look is updated before the click runs, and a failure here cancels the click.
    if (QVResultEnum result = ChangeVisualState(BUTTON_HOVERED); result != QV_OK) {
        return result;
    }
    return mButton->Click();
}

QVResultEnum ButtonMediator::OnWidgetMouseDown(const math::Point3&, int) {
    return ChangeVisualState(BUTTON_PRESSED);
}

QVResultEnum ButtonMediator::GetCapture(const math::Point3& point, MouseCapture& capture) {
    capture.Set(mButton, mButton->GetLayer(), point, true);
    return QV_OK;
}

}  // namespace widget
