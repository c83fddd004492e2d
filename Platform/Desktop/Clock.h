#pragma once

#include <cstdint>

namespace desktop {

// The monotonic high-resolution counter and its ticks per second.
int64_t CounterValue();
int64_t CounterFrequency();

// Suspends the calling thread.
void SleepMilliseconds(int milliseconds);

}  // namespace desktop
