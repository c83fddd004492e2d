#pragma once

namespace app {

// A frame timer: Reset starts it, each Tick measures the step since the previous one.
class TimerBase {
public:
    virtual ~TimerBase() = default;
    virtual void Reset() = 0;
    virtual void Tick() = 0;
    float GetLastStep() const { return mLastStep; }

protected:
    float mLastStep = 0.0f;
};

}  // namespace app
