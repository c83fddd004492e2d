#pragma once

#include "Platform/Audio/Device.h"
#include "Platform/Audio/TestBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

constexpr int kRate = 44100;

std::vector<std::uint8_t> ReadFixture(const std::string& name);

// The value of frame i of the ramp fixtures.
inline float Ramp(std::size_t frame) { return static_cast<float>((frame % 1000) * 16) / 32768.f; }

// Counts the deliveries of syncs whose user pointer is the counter.
struct SyncCounter {
    int calls = 0;
    audio::ChannelHandle lastChannel = 0;
    static void Proc(audio::SyncHandle, audio::ChannelHandle channel, void* user);
};

// A started device over the test backend, whose clock the test turns.
struct ManualDevice {
    ManualDevice();

    audio::TestBackend* clock;  // owned by the device
    audio::Device device;
};

// A file in memory behind the stream callbacks, counting what the mix asks of it.
struct CallbackFile {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    int reads = 0;
    int closes = 0;

    static const audio::FileProcs kProcs;
};

}  // namespace audiotest
