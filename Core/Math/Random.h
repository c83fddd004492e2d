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

// A sequence of its own: the values of Random and RandomRange for the seeds start + 1, start + 2, ... (0
// skipped). For draws that must leave the process-wide sequence alone.
class RandomSequence {
public:
    explicit RandomSequence(uint32_t start = 0x80000000u) : mLast(start) {}

    float Next() { return Random(Step()); }
    float NextRange(float a, float b) { return RandomRange(a, b, Step()); }

private:
    uint32_t Step() {
        if (++mLast == 0) {
            ++mLast;
        }
        return mLast;
    }

    uint32_t mLast;
};

}  // namespace math
