#pragma once

#include "Core/Base/Delegate.h"
#include "Core/Base/SharedPtr.h"
#include "Core/Gui/SliderListener.h"
#include "Core/Gui/Widget.h"

namespace widget {

using SliderValueDelegate = base::Delegate2<Slider*, float, QVResultEnum>;
using SliderValueDelegatePtr = base::SharedPtr<SliderValueDelegate>;

// A value in a range. The listener hears every change before it is stored and can refuse it; the value is
// never clamped to the range. Until another listener is set, the slider's own listener part hands the
// notifications to its value delegates.
class Slider : public Widget, public SliderListener {
public:
    Slider();

    const WidgetTypeId& GetTypeId() const override { return TypeId(); }
    static WidgetTypeId& TypeId();

    QVResultEnum SetValue(float value, bool updateView);
    QVResultEnum TrackValue(float value, bool updateView);
    // Without telling the listener.
    void SetValueSilent(float value, bool updateView);
    // Shows the value; the stock slider has nothing to show.
    virtual void UpdateView() {}

    QVResultEnum OnValueSet(Slider* slider, float value) override;
    QVResultEnum OnValueTracking(Slider* slider, float value) override;

    void SetSliderListener(SliderListener* listener) { mSliderListener = listener; }
    void SetValueSetDelegate(SliderValueDelegatePtr delegate) { mValueSet = std::move(delegate); }
    void SetValueTrackingDelegate(SliderValueDelegatePtr delegate) { mValueTracking = std::move(delegate); }
    void SetRange(float minimum, float maximum) {
        mMinimum = minimum;
        mMaximum = maximum;
    }
    float GetMinimum() const { return mMinimum; }
    float GetMaximum() const { return mMaximum; }
    float GetValue() const { return mValue; }

private:
    using Notification = QVResultEnum (SliderListener::*)(Slider*, float);
    // The listener first; the value is stored only when it agrees.
    QVResultEnum Change(Notification notify, float value, bool updateView);

    SliderListener* mSliderListener;
    SliderValueDelegatePtr mValueSet;
    SliderValueDelegatePtr mValueTracking;
    float mMinimum = 0.f;
    float mMaximum = 1.f;
    float mValue = 0.f;
};

}  // namespace widget
