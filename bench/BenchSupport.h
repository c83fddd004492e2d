#pragma once

// What the benchmark programs share. Include in exactly one source of a program: it replaces the global
// allocation functions, so that every allocation of C++ code counts, ours and the GPU layer's.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace bench {

// The console report that also keeps each run's CPU time by name, for the ratios printed after it.
class CpuTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            mCpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 for a run that did not happen.
    double CpuTime(const std::string& name) const {
        const auto found = mCpuTimes.find(name);
        return found != mCpuTimes.end() ? found->second : 0.0;
    }

private:
    std::map<std::string, double> mCpuTimes;
};

inline std::atomic<long long> gAllocations{0};

inline long long AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace bench

// GCC cannot see that both halves are replaced.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
