#pragma once

#include <cstdint>

namespace particles {

// A small seeded generator (xorshift32 over a mixed seed): the same seed gives the same sequence on every
// machine, which is what makes an effect replayable.
class Random {
public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }

    void Seed(uint32_t seed) {
        // splitmix32-style mixing so that neighbouring seeds start far apart; never 0, which xorshift keeps.
        uint32_t z = seed + 0x9E3779B9u;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        z ^= z >> 16;
        mState = z != 0 ? z : 0x6D2B79F5u;
    }

    uint32_t Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }

    // In [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.f / 16777216.f); }
    // In [a, b).
    float Range(float a, float b) { return a + (b - a) * Unit(); }

private:
    uint32_t mState = 1;
};

}  // namespace particles
