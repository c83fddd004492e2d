#pragma once

#include "Platform/Audio/Backend.h"

#include <cstdint>

namespace audio {

// The system's sound output through SDL2's audio device, mixed in SDL's audio callback. Which driver plays
// it follows SDL (SDL_AUDIODRIVER; "disk" writes the output to SDL_DISKAUDIOFILE).
class SdlBackend : public Backend {
public:
    ~SdlBackend() override;

    bool Open(int frequency, RenderFunction render, std::string& error) override;
    void SetPaused(bool paused) override;
    void Close() override;

private:
    static void Callback(void* user, std::uint8_t* stream, int length);

    RenderFunction mRender;
    std::uint32_t mDevice = 0;
};

}  // namespace audio
