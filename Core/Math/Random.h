#pragma once

#include <cstdint>

namespace math {

// A hash of the seed in [0, 1]; values just below 1 round to 1.0. Seed 0 takes the next value of a
// process-wide counter (1, 2, 3, ...) as the seed, so the sequence is the same in every run.
float Random(uint32_t seed = 0);
// a + r x (b - a) for the same hash r.
float RandomRange(float a, float b, uint32_t seed = 0);

// Sets the process-wide counter that seed 0 draws from; tests reset it to 0 for a known sequence.
void SetRandomCounter(uint32_t counter);

}  // namespace math
