/*
 * Reads a recording of floats whole and finds its peak over a range of frames.
 */
#include "support/AudioLevel.h"

#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace test {

float PeakLevel(const std::vector<float>& stereo, std::size_t first, std::size_t last) {
    const std::size_t end = std::min(stereo.size() / 2, last);
    float peak = 0.f;
    // Two samples per frame: first 10 and last 20 cover samples 20 to 39. An empty range gives 0.
    for (std::size_t i = 2 * first; i < 2 * end; ++i) {
        peak = std::max(peak, std::fabs(stereo[i]));
    }
    return peak;
}

std::vector<float> ReadFloatFile(const std::filesystem::path& path) {
    const std::string bytes = TempDir::ReadFile(path);
    // Bytes that do not fill a whole float are dropped.
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

}  // namespace test
