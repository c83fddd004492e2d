#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace test {

// The largest magnitude of the interleaved stereo frames first..last (exclusive; clipped to what is there).
float PeakLevel(const std::vector<float>& stereo, std::size_t first = 0, std::size_t last = ~std::size_t{0});

// A raw file of native-endian 32-bit floats, as SDL's disk audio driver writes them.
std::vector<float> ReadFloatFile(const std::filesystem::path& path);

}  // namespace test
