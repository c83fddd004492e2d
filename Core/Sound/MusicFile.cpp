/*
 * Adapts an engine stream, passed as the untyped user pointer, to the four file callbacks the
 * audio device expects.
 */
#include "Core/Sound/MusicFile.h"

#include "Core/Base/Stream.h"

#include <limits>

namespace {

base::Stream& StreamOf(void* user) {
    return *static_cast<base::Stream*>(user);
}

void Close(void*) {}

std::uint64_t Length(void* user) {
    return StreamOf(user).GetSize();
}

std::uint32_t Read(void* buffer, std::uint32_t count, void* user) {
    return StreamOf(user).Read(buffer, count);
}

bool Seek(std::uint64_t offset, void* user) {
    // The stream seeks by a signed 32-bit offset: 2147483647 still passes, while 2147483648 would
    // not fit the cast below.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<base::i32>::max())) {
        return false;  // beyond any engine stream
    }
    return StreamOf(user).Seek(static_cast<base::i32>(offset), base::SEEK_FROM_START) == offset;
}

constexpr audio::FileProcs kMusicFileProcs{Close, Length, Read, Seek};

}  // namespace

const audio::FileProcs& MusicFileProcs() {
    return kMusicFileProcs;
}
