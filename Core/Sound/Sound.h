#pragma once

#include "Core/Resource/ResourcePtr.h"
#include "Platform/Audio/Device.h"

#include <memory>

// One playback channel of a shared sample. It may outlive the sound system: it keeps the device with it.
class Sound {
public:
    Sound(std::shared_ptr<audio::Device> device, resource::ResourcePtr sample, audio::ChannelHandle channel);
    // Frees the channel, then lets go of the sample; the last sound of a sample unloads it.
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // From the start, also when it plays already: a sound never overlaps itself.
    void Play();
    bool IsPlaying() const;
    // Slides to the volume over the seconds when they are more than 0, otherwise sets it at once.
    void SetVolume(float volume, float seconds);

private:
    std::shared_ptr<audio::Device> mDevice;
    resource::ResourcePtr mSample;
    audio::ChannelHandle mChannel;
};
