/*
 * Sends the mix to SDL's default audio device: SDL's audio thread calls Callback, which has
 * mRender fill the buffer. mDevice is nonzero only while the device is open, which lets Close run
 * twice without harm.
 */
#include "Platform/Audio/SdlBackend.h"

#include "Platform/Audio/Types.h"

#include <SDL.h>

namespace audio {

namespace {

// About 23 ms at 44100 Hz: short enough for effects to start promptly.
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

SdlBackend::~SdlBackend() {
    Close();
}

bool SdlBackend::Open(int frequency, RenderFunction render, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Has to be in place before the device opens, since the callback calls it.
    mRender = std::move(render);
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlBackend::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (mDevice == 0) {
        error = SDL_GetError();
        mRender = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so output has to be started explicitly.
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void SdlBackend::SetPaused(bool paused) {
    if (mDevice != 0) {
        SDL_PauseAudioDevice(mDevice, paused ? 1 : 0);
    }
}

void SdlBackend::Close() {
    if (mDevice == 0) {
        return;
    }
    SDL_CloseAudioDevice(mDevice);  // waits for a callback in progress
    mDevice = 0;
    // Cleared only after the device is closed, when no callback can still be using it.
    mRender = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlBackend::Callback(void* user, std::uint8_t* stream, int length) {
    auto* backend = static_cast<SdlBackend*>(user);
    // SDL gives the length in bytes: 1024 stereo frames are 8192 bytes, hence 2048 floats.
    backend->mRender({reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)});
}

}  // namespace audio
