/*
 * Hashes a seed to 32 bits and scales the result to a float. The same non-zero seed always gives
 * the same value; only seed 0 touches the shared atomic counter.
 */
#include "Core/Math/Random.h"

#include <atomic>

namespace math {
namespace {

std::atomic<uint32_t> gCounter{0};

constexpr long double kTwoToMinus32 = 1.0L / 4294967296.0L;

uint32_t Hash(uint32_t seed) {
    if (seed == 0) {
        // fetch_add returns the old count, so adding 1 makes the first seed 1.
        seed = gCounter.fetch_add(1) + 1;
    }
    uint32_t x = (seed ^ 0x00BC602Fu) * 0x9E3779B9u;
    x = x ^ (x >> 26) ^ (x << 6);
    x = x * 0x9E3779B9u;
    return x + ((x >> 12) ^ (x << 5));
}

}  // namespace

float Random(uint32_t seed) {
    return static_cast<float>(static_cast<double>(Hash(seed)) * static_cast<double>(kTwoToMinus32));
}

float RandomRange(float a, float b, uint32_t seed) {
    const long double r = Hash(seed);
    return static_cast<float>(a + r * (static_cast<long double>(b) - a) * kTwoToMinus32);
}

void SetRandomCounter(uint32_t counter) {
    gCounter = counter;
}

}  // namespace math
