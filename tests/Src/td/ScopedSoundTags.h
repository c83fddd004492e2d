#pragma once

#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Platform/Audio/Device.h"
#include "Platform/Audio/TestBackend.h"
#include "td/SoundTags.h"

#include <memory>

namespace test {

// Sound tags over a mix made by hand, standing in for the process-wide ones while they live.
class ScopedSoundTags : public vx::SoundTags {
public:
    explicit ScopedSoundTags(SoundSystem& system) : SoundTags(system), mPrevious(CurrentInstance()) {
        SetInstance(this);
    }
    ~ScopedSoundTags() override { SetInstance(mPrevious); }

private:
    vx::SoundTags* mPrevious;
};

// A sound system over a test mix whose tags stand in for the process-wide ones; what plays is rendered from
// `mix`.
struct MixedSoundTags {
    MixedSoundTags() {
        auto backend = std::make_unique<audio::TestBackend>();
        mix = backend.get();
        system = std::make_unique<SoundSystem>(std::make_shared<audio::Device>(std::move(backend)), resources);
        tags = std::make_unique<ScopedSoundTags>(*system);
    }

    audio::TestBackend* mix = nullptr;
    resource::ResourceManager resources;
    std::unique_ptr<SoundSystem> system;
    std::unique_ptr<ScopedSoundTags> tags;
};

}  // namespace test
