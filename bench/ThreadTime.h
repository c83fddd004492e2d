#pragma once

#include <ctime>

namespace bench {

// The CPU time of the calling thread in seconds: what our code costs, apart from the driver's threads.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace bench
