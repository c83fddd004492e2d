/*
 * Walks along the source in steps of mStep frames, blending the two frames around the position.
 * Pull hands over one frame at a time from a read-ahead buffer, so the source can be well past
 * what has been heard; Reset must therefore go together with a rewind. Once ended, Render gives 0
 * frames until Reset.
 */
#include "Platform/Audio/Resampler.h"

namespace audio {

namespace {

constexpr std::size_t kReadAheadFrames = 512;

}  // namespace

Resampler::Resampler(int sourceRate, int outputRate, int sourceChannels)
    : mStep(static_cast<double>(sourceRate) / outputRate), mSourceChannels(static_cast<std::size_t>(sourceChannels)),
      mBuffer(kReadAheadFrames * mSourceChannels) {}

void Resampler::Reset() {
    mFraction = 0;
    mStarted = false;
    mHaveNext = false;
    mEnded = false;
    mBufferFrames = 0;
    mBufferPosition = 0;
}

bool Resampler::Pull(FrameSource& source, Frame& frame) {
    if (mBufferPosition == mBufferFrames) {
        mBufferFrames = source.Read(mBuffer.data(), kReadAheadFrames);
        mBufferPosition = 0;
        if (mBufferFrames == 0) {
            return false;
        }
    }
    const float* values = mBuffer.data() + mBufferPosition * mSourceChannels;
    frame = {values[0], values[mSourceChannels > 1 ? 1 : 0]};
    ++mBufferPosition;
    return true;
}

std::size_t Resampler::Render(FrameSource& source, float* stereo, std::size_t frames) {
    if (!mStarted) {
        mStarted = true;
        mEnded = !Pull(source, mPrevious);
        mHaveNext = !mEnded && Pull(source, mNext);
    }
    std::size_t produced = 0;
    while (produced < frames && !mEnded) {
        // The last frame has no neighbour; it is held.
        const Frame& next = mHaveNext ? mNext : mPrevious;
        const float t = static_cast<float>(mFraction);
        stereo[2 * produced] = mPrevious[0] + (next[0] - mPrevious[0]) * t;
        stereo[2 * produced + 1] = mPrevious[1] + (next[1] - mPrevious[1]) * t;
        ++produced;
        mFraction += mStep;
        // From 22050 to 44100 Hz the step is 0.5, so a source of frames a and b comes out as a,
        // their midpoint, b and b again. With a step of 2 this loop runs twice and passes over a
        // source frame.
        while (mFraction >= 1.0 && !mEnded) {
            mFraction -= 1.0;
            if (!mHaveNext) {
                mEnded = true;
                break;
            }
            mPrevious = mNext;
            mHaveNext = Pull(source, mNext);
        }
    }
    return produced;
}

}  // namespace audio
