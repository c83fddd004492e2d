#pragma once

#include "Platform/Audio/FrameSource.h"

#include <array>
#include <cstddef>
#include <vector>

namespace audio {

// Turns a frame source of any rate and channel count into stereo frames at the output rate, by linear
// interpolation between neighbouring source frames. A mono source plays on both sides; of more channels
// the first two play. At equal rates every source frame comes out unchanged.
class Resampler {
public:
    Resampler(int sourceRate, int outputRate, int sourceChannels);

    // Writes at most frames stereo frames; fewer once the source has ended.
    std::size_t Render(FrameSource& source, float* stereo, std::size_t frames);
    // Forgets what was read, for a source that was rewound.
    void Reset();

private:
    using Frame = std::array<float, 2>;

    bool Pull(FrameSource& source, Frame& frame);

    double mStep;  // source frames per output frame
    std::size_t mSourceChannels;
    double mFraction = 0;  // position between mPrevious and mNext
    Frame mPrevious{};
    Frame mNext{};
    bool mStarted = false;
    bool mHaveNext = false;
    bool mEnded = false;
    std::vector<float> mBuffer;  // source frames read ahead
    std::size_t mBufferFrames = 0;
    std::size_t mBufferPosition = 0;
};

}  // namespace audio
