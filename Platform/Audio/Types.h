#pragma once

#include <cstdint>

namespace audio {

// Handles name samples, channels (sample channels and streams) and syncs; 0 names nothing. All kinds share
// one counter, so a handle never names two things.
using Handle = std::uint32_t;
using SampleHandle = Handle;
using ChannelHandle = Handle;
using SyncHandle = Handle;

// The mix rate is the device's; every channel is resampled to it and mixed as interleaved stereo floats.
constexpr int kOutputChannels = 2;

enum class ActiveState {
    Stopped,
    Playing,
    Paused,  // playing, while the device's output is paused
};

inline bool IsActive(ActiveState state) { return state != ActiveState::Stopped; }

enum class SyncType {
    End,    // the channel played to the end of its data
    Slide,  // a volume slide of the channel reached its target
};

// Called on the thread that pumps the syncs.
using SyncProc = void (*)(SyncHandle sync, ChannelHandle channel, void* user);

// A stream's file, read on the mixer's thread. The user pointer is passed back to every call.
struct FileProcs {
    // Once, when the stream goes (also when its creation fails).
    void (*close)(void* user);
    std::uint64_t (*length)(void* user);
    // Reads at most count bytes at the current position; returns the count read.
    std::uint32_t (*read)(void* buffer, std::uint32_t count, void* user);
    // Moves to the offset from the start; true when the file is there now.
    bool (*seek)(std::uint64_t offset, void* user);
};

}  // namespace audio
