#pragma once

#include "Core/Resource/Resource.h"
#include "Platform/Audio/Device.h"

#include <memory>

namespace resource {

// A sound file decoded whole into a sample of the audio device, shared by every sound of that name.
class ResourceSound : public Resource {
public:
    // The device the sample goes into; set before the first load.
    void SetDevice(std::shared_ptr<audio::Device> device) { mDevice = std::move(device); }
    // 0 while unloaded, and when the file could not be decoded.
    audio::SampleHandle GetSampleHandle() const { return mSampleHandle; }

protected:
    // The file of the name, as it is or with ".ogg" or ".wav"; QV_FAIL when there is none or it cannot be
    // read. A file that does not decode still loads, as a sample that plays nothing.
    QVResultEnum DoLoad() override;
    QVResultEnum DoUnLoad() override;

private:
    std::shared_ptr<audio::Device> mDevice;
    audio::SampleHandle mSampleHandle = 0;
};

}  // namespace resource
