/*
 * Implements the click sequence and the ownership of the button's mediator.
 */
#include "Core/Gui/Button.h"

#include "Core/Gui/ButtonListener.h"
#include "Core/Gui/ButtonMediator.h"

namespace widget {

Button::Button() {
    SetCapturesOnPress(true);
    SetInputEnabled(true);
}

Button::~Button() {
    // Setting null deletes an owned mediator and leaves a borrowed one alone.
    SetMediator(nullptr, false);
}

WidgetTypeId& Button::TypeId() {
    static WidgetTypeId id = Widget::TypeId().Derive();
    return id;
}

QVResultEnum Button::Click() {
    if (mClick) {
        if (QVResultEnum result = mClick->Invoke(this); result != QV_OK) {
            return result;
        }
    }
    return mButtonListener != nullptr ? mButtonListener->OnButtonClick(this) : QV_OK;
}

void Button::SetMediator(ButtonMediator* mediator, bool owned) {
    // Setting the same mediator again only updates ownership; without the comparison it would be
    // deleted and then stored.
    if (mOwnsMediator && mediator != mMediator) {
        delete mMediator;
    }
    mMediator = mediator;
    mOwnsMediator = mediator != nullptr && owned;
}

}  // namespace widget
