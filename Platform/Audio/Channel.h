#pragma once

#include "Platform/Audio/FrameSource.h"
#include "Platform/Audio/Resampler.h"
#include "Platform/Audio/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace audio {

// One playback: a sample's channel or a stream, with its volume, volume slide and play state. The channel
// lives until it is freed; it can be played again after it stopped or ended.
class Channel {
public:
    // What happened during the latest mix (or, for a slide of no length, at once).
    struct Events {
        bool ended = false;
        bool slideEnded = false;
    };

    // sample is the sample the channel plays, 0 for a stream.
    Channel(std::unique_ptr<FrameSource> source, int outputRate, SampleHandle sample);

    SampleHandle GetSample() const { return mSample; }
    bool IsPlaying() const { return mPlaying; }

    // From the first frame; false (and stopped) when the source cannot be read again.
    bool Play();
    void Stop() { mPlaying = false; }

    // A set during a slide moves the slide's starting point: it goes on from the new value and still reaches
    // its target when it was due.
    void SetVolume(float volume);
    // A new slide replaces the one under way, whose end is never reported.
    void SlideVolume(float target, std::uint64_t frames);

    // Adds the channel's next frames to the stereo mix; the slide runs on whether the channel plays or not.
    void Mix(float* mix, std::size_t frames, std::vector<float>& scratch);
    Events TakeEvents();

private:
    struct Slide {
        float from;
        float to;
        std::uint64_t length;   // in output frames
        std::uint64_t elapsed;
    };

    float CurrentVolume() const;
    void AdvanceSlide(std::uint64_t frames);

    std::unique_ptr<FrameSource> mSource;
    Resampler mResampler;
    SampleHandle mSample;
    float mVolume = 1.f;
    std::optional<Slide> mSlide;
    bool mPlaying = false;
    Events mEvents;
};

}  // namespace audio
