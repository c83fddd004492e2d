/*
 * Plays one source into a mix shared with other channels. Mix pulls resampled frames, scales them
 * by the volume of the moment and steps the slide once per frame. What ended stays in mEvents
 * until TakeEvents collects and clears it. A slide that stays set has elapsed less than its
 * length, which CurrentVolume needs for its division.
 */
#include "Platform/Audio/Channel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace audio {

namespace {

// A NaN or infinite volume becomes silence, and so does a negative one.
float ValidVolume(float volume) {
    return std::isfinite(volume) ? std::max(volume, 0.f) : 0.f;
}

}  // namespace

Channel::Channel(std::unique_ptr<FrameSource> source, int outputRate, SampleHandle sample)
    : mSource(std::move(source)), mResampler(mSource->Rate(), outputRate, mSource->Channels()), mSample(sample) {}

bool Channel::Play() {
    mResampler.Reset();
    mPlaying = mSource->Rewind();
    return mPlaying;
}

void Channel::SetVolume(float volume) {
    mVolume = ValidVolume(volume);
    if (mSlide) {
        mSlide->from = mVolume;
        // With 300 of 1000 frames elapsed, 700 remain from the new starting point, so the end does
        // not move.
        mSlide->length -= mSlide->elapsed;
        mSlide->elapsed = 0;
    }
}

void Channel::SlideVolume(float target, std::uint64_t frames) {
    mVolume = CurrentVolume();
    mSlide = Slide{mVolume, ValidVolume(target), frames, 0};
    // Ends a slide of 0 frames here, before CurrentVolume could divide by its length.
    AdvanceSlide(0);
}

float Channel::CurrentVolume() const {
    if (!mSlide) {
        return mVolume;
    }
    const double done = static_cast<double>(mSlide->elapsed) / static_cast<double>(mSlide->length);
    return static_cast<float>(mSlide->from + (mSlide->to - mSlide->from) * done);
}

void Channel::AdvanceSlide(std::uint64_t frames) {
    if (!mSlide) {
        return;
    }
    mSlide->elapsed += frames;
    if (mSlide->elapsed >= mSlide->length) {
        mVolume = mSlide->to;
        mSlide.reset();
        mEvents.slideEnded = true;
    }
}

void Channel::Mix(float* mix, std::size_t frames, std::vector<float>& scratch) {
    std::size_t played = 0;
    if (mPlaying) {
        scratch.resize(frames * kOutputChannels);
        played = mResampler.Render(*mSource, scratch.data(), frames);
        for (std::size_t i = 0; i < played; ++i) {
            const float gain = CurrentVolume();
            mix[2 * i] += scratch[2 * i] * gain;
            mix[2 * i + 1] += scratch[2 * i + 1] * gain;
            AdvanceSlide(1);
        }
        if (played < frames) {
            mPlaying = false;
            mEvents.ended = true;
        }
    }
    // Frames not played still count for the slide, whether the channel was stopped or its source
    // ran out midway.
    AdvanceSlide(frames - played);
}

Channel::Events Channel::TakeEvents() {
    return std::exchange(mEvents, Events{});
}

}  // namespace audio
