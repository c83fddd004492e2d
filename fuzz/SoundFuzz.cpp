// Sound files from arbitrary bytes, as a sample and as a stream: refused, or played through to silence or
// sound, never out of bounds and never hanging.
#include "Platform/Audio/Device.h"
#include "Platform/Audio/TestBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace {

// A file in memory for the stream callbacks. position never passes data.size(), so the subtraction
// in the read callback can't wrap around.
struct Bytes {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

// The close callback must not touch its argument: the Bytes below is declared after the device and
// is gone when the device is destroyed.
const audio::FileProcs kProcs{
    [](void*) {},
    [](void* user) -> std::uint64_t { return static_cast<Bytes*>(user)->data.size(); },
    [](void* buffer, std::uint32_t count, void* user) -> std::uint32_t {
        auto* bytes = static_cast<Bytes*>(user);
        // A read near the end is cut short: with 10 bytes and position 8, a request for 4096 gives
        // 2, and the next one 0.
        const std::size_t taken = std::min<std::size_t>(count, bytes->data.size() - bytes->position);
        if (taken > 0) {
            std::memcpy(buffer, bytes->data.data() + bytes->position, taken);
        }
        bytes->position += taken;
        return static_cast<std::uint32_t>(taken);
    },
    [](std::uint64_t offset, void* user) {
        auto* bytes = static_cast<Bytes*>(user);
        // A seek past the end stops at the end and reports failure: offset 12 in 10 bytes gives
        // position 10 and false.
        bytes->position = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes->data.size()));
        return bytes->position == offset;
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto backend = std::make_unique<audio::TestBackend>();
    // Taken before the move, the reference stays valid because only ownership passes to the
    // device.
    audio::TestBackend& clock = *backend;
    audio::Device device(std::move(backend));
    device.Init(44100);
    const audio::ChannelHandle sample = device.SampleGetChannel(device.SampleLoad({data, size}));
    device.ChannelPlay(sample);
    Bytes file{{data, size}};
    const audio::ChannelHandle stream = device.StreamCreate(kProcs, &file);
    device.ChannelPlay(stream);
    // The block limit ends the run even for a stream that stays active.
    for (int block = 0; block < 20 && audio::IsActive(device.ChannelIsActive(stream)); ++block) {
        for (float value : clock.Render(4410)) {
            // Written as a negation so that NaN, which fails every comparison, traps too.
            if (!(value >= -1.f && value <= 1.f)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
