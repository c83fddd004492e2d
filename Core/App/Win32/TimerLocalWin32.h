#pragma once

#include "Core/App/TimerBase.h"

#include <cstdint>

namespace app {

// Measures steps with the high-resolution counter. The step is raw: neither clamped nor averaged.
class TimerLocalWin32 : public TimerBase {
public:
    void Reset() override;
    void Tick() override;

private:
    int64_t mFrequency = 1;
    int64_t mPrevious = 0;
};

}  // namespace app
