/*
 * Gives the audio tests their fixture bytes, a device whose time moves only when the test renders,
 * and callbacks that count what the device does with them. Each callback finds its object through
 * the user pointer, so that object must outlive the sync or stream it was registered with.
 */
#include "AudioTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace audiotest {

// A file that cannot be opened gives an empty vector, not an error, so the caller notices only
// when loading the bytes fails.
std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(std::string(QV_FIXTURES) + "/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void SyncCounter::Proc(audio::SyncHandle, audio::ChannelHandle channel, void* user) {
    auto* counter = static_cast<SyncCounter*>(user);
    ++counter->calls;
    counter->lastChannel = channel;
}

namespace {

// The raw pointer is taken before ownership moves on to the device, and it stays valid as long as
// the device keeps the backend.
std::unique_ptr<audio::TestBackend> MakeClock(audio::TestBackend*& clock) {
    auto backend = std::make_unique<audio::TestBackend>();
    clock = backend.get();
    return backend;
}

}  // namespace

ManualDevice::ManualDevice() : device(MakeClock(clock)) {
    device.Init(kRate);
}

const audio::FileProcs CallbackFile::kProcs{
    [](void* user) { ++static_cast<CallbackFile*>(user)->closes; },
    [](void* user) -> std::uint64_t { return static_cast<CallbackFile*>(user)->bytes.size(); },
    [](void* buffer, std::uint32_t count, void* user) -> std::uint32_t {
        auto* file = static_cast<CallbackFile*>(user);
        ++file->reads;
        // Both this callback and the seek keep position within the size, so the subtraction cannot
        // wrap. At the end it yields 0 bytes, and the call still counts as a read.
        const std::size_t taken = std::min<std::size_t>(count, file->bytes.size() - file->position);
        std::copy_n(file->bytes.begin() + static_cast<std::ptrdiff_t>(file->position), taken,
                    static_cast<std::uint8_t*>(buffer));
        file->position += taken;
        return static_cast<std::uint32_t>(taken);
    },
    [](std::uint64_t offset, void* user) {
        auto* file = static_cast<CallbackFile*>(user);
        // Seeking exactly to the size succeeds; beyond it the position stops at the end and the
        // call reports failure.
        file->position = std::min<std::size_t>(offset, file->bytes.size());
        return file->position == offset;
    },
};

}  // namespace audiotest
