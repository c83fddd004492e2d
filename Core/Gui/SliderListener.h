#pragma once

#include "Core/Base/Result.h"

namespace widget {

class Slider;

// Hears a slider's value: set for good, or passing while it is being dragged.
class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual QVResultEnum OnValueSet(Slider* slider, float value);
    virtual QVResultEnum OnValueTracking(Slider* slider, float value);
};

}  // namespace widget
