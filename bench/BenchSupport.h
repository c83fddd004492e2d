#pragma once

// What the benchmark programs share: the allocation count and a report that keeps each run's CPU time. Include
// in exactly one source of a program (the allocation count replaces the allocator's entry points).

#include "CountedAllocations.h"

#include <benchmark/benchmark.h>

#include <map>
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

}  // namespace bench

