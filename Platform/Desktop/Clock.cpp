/*
 * Exposes the steady clock as raw ticks and ticks per second, so dividing a difference of two
 * counter values by the frequency gives seconds.
 */
#include "Platform/Desktop/Clock.h"

#include <chrono>
#include <thread>

namespace desktop {

int64_t CounterValue() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

int64_t CounterFrequency() {
    using Period = std::chrono::steady_clock::period;
    return Period::den / Period::num;
}

void SleepMilliseconds(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace desktop
