/*
 * Both defaults accept the value, so a listener overrides only the notification it needs.
 */
#include "Core/Gui/SliderListener.h"

namespace widget {

QVResultEnum SliderListener::OnValueSet(Slider*, float) {
    return QV_OK;
}

QVResultEnum SliderListener::OnValueTracking(Slider*, float) {
    return QV_OK;
}

}  // namespace widget
