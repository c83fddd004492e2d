#pragma once

#include <cstddef>

namespace audio {

// Decoded audio at its own rate and channel count, as interleaved floats in -1..1.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    virtual int Channels() const = 0;
    virtual int Rate() const = 0;
    // Reads at most frames frames; fewer only at the end of the data (or where it cannot be decoded further).
    virtual std::size_t Read(float* destination, std::size_t frames) = 0;
    // Back to the first frame; false when the data cannot be read again.
    virtual bool Rewind() = 0;
};

}  // namespace audio
