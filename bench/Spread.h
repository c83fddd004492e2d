#pragma once

#include <algorithm>
#include <vector>

namespace bench {

// The median of a benchmark's measured runs with the fastest and the slowest; zeros for none.
struct Spread {
    double median = 0.0;
    double fastest = 0.0;
    double slowest = 0.0;
};

inline Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

}  // namespace bench
