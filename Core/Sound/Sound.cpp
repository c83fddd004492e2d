/*
 * Forwards the playback calls of one channel to the device, while the shared pointer and the
 * counted handle keep device and sample alive as long as the channel.
 */
#include "Core/Sound/Sound.h"

#include <algorithm>
#include <cmath>
#include <limits>

Sound::Sound(std::shared_ptr<audio::Device> device, resource::ResourcePtr sample, audio::ChannelHandle channel)
    : mDevice(std::move(device)), mSample(std::move(sample)), mChannel(channel) {}

Sound::~Sound() {
    mDevice->ChannelFree(mChannel);
    mSample.Release();
}

void Sound::Play() {
    mDevice->ChannelPlay(mChannel);
}

bool Sound::IsPlaying() const {
    return mDevice->ChannelIsActive(mChannel) == audio::ActiveState::Playing;
}

void Sound::SetVolume(float volume, float seconds) {
    if (seconds > 0) {
        // Fractions of a millisecond are cut off: 0.0625 seconds is 62.5 and becomes 62. The cap
        // comes before the cast, because converting a double beyond the 32-bit range is undefined.
        const double milliseconds = std::min(std::trunc(double{seconds} * 1000),
                                             double{std::numeric_limits<std::uint32_t>::max()});
        mDevice->ChannelSlideVolume(mChannel, volume, static_cast<std::uint32_t>(milliseconds));
    } else {
        mDevice->ChannelSetVolume(mChannel, volume);
    }
}
