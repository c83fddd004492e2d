/*
 * SetValue and TrackValue run through the same Change and differ only in the member-function
 * pointer they pass, which picks the notification the listener gets. SetValueSilent is the last
 * step of both and can also be called alone.
 */
#include "Core/Gui/Slider.h"

namespace widget {

Slider::Slider() : mSliderListener(this) {
    SetCapturesOnPress(true);
    SetInputEnabled(true);
}

WidgetTypeId& Slider::TypeId() {
    static WidgetTypeId id = Widget::TypeId().Derive();
    return id;
}

QVResultEnum Slider::SetValue(float value, bool updateView) {
    return Change(&SliderListener::OnValueSet, value, updateView);
}

QVResultEnum Slider::TrackValue(float value, bool updateView) {
    return Change(&SliderListener::OnValueTracking, value, updateView);
}

QVResultEnum Slider::Change(Notification notify, float value, bool updateView) {
    if (mSliderListener != nullptr) {
        // The slider still holds its old value during this call: going from 0.2 to 0.7, the
        // listener is passed 0.7 but reads 0.2 from GetValue.
        if (QVResultEnum result = (mSliderListener->*notify)(this, value); result != QV_OK) {
            return result;
        }
    }
    SetValueSilent(value, updateView);
    return QV_OK;
}

void Slider::SetValueSilent(float value, bool updateView) {
    mValue = value;
    if (updateView) {
        UpdateView();
    }
}

QVResultEnum Slider::OnValueSet(Slider* slider, float value) {
    return mValueSet ? mValueSet->Invoke(slider, value) : QV_OK;
}

QVResultEnum Slider::OnValueTracking(Slider* slider, float value) {
    return mValueTracking ? mValueTracking->Invoke(slider, value) : QV_OK;
}

}  // namespace widget
