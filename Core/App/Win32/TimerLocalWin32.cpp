/*
 * Derives each step in seconds as the counter's advance over its frequency, so 500 counts at 1000
 * per second give 0.5; Reset must run before the first Tick to supply the frequency and the
 * starting value.
 */
#include "Core/App/Win32/TimerLocalWin32.h"

#include "Platform/Desktop/Clock.h"

namespace app {

void TimerLocalWin32::Reset() {
    mFrequency = desktop::CounterFrequency();
    mPrevious = desktop::CounterValue();
    mLastStep = 0.0f;
}

void TimerLocalWin32::Tick() {
    const int64_t now = desktop::CounterValue();
    mLastStep = static_cast<float>(static_cast<double>(now - mPrevious) / static_cast<double>(mFrequency));
    mPrevious = now;
}

}  // namespace app
