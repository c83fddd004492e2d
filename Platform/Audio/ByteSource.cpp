/*
 * Reads encoded bytes from memory or through a stream's callbacks, with each source tracking its
 * own position.
 */
#include "Platform/Audio/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace audio {

std::size_t MemorySource::Read(void* destination, std::size_t count) {
    // The position never passes the size, so the subtraction cannot wrap; at the end it gives 0.
    const std::size_t taken = std::min(count, mBytes.size() - mPosition);
    // Skips memcpy for an empty source, whose data pointer may be null.
    if (taken > 0) {
        std::memcpy(destination, mBytes.data() + mPosition, taken);
    }
    mPosition += taken;
    return taken;
}

bool MemorySource::Seek(std::uint64_t offset) {
    if (offset > mBytes.size()) {
        return false;
    }
    mPosition = static_cast<std::size_t>(offset);
    return true;
}

std::uint64_t CallbackSource::Length() {
    return mProcs.length != nullptr ? mProcs.length(mUser) : 0;
}

std::size_t CallbackSource::Read(void* destination, std::size_t count) {
    if (mProcs.read == nullptr) {
        return 0;
    }
    const auto asked = static_cast<std::uint32_t>(std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max()));
    // A callback that claims more than it was asked for is held to what fits.
    const std::size_t got = std::min<std::size_t>(mProcs.read(destination, asked, mUser), asked);
    mPosition += got;
    return got;
}

bool CallbackSource::Seek(std::uint64_t offset) {
    // After a failed seek Tell keeps reporting the old position, though the file itself may have
    // moved.
    if (mProcs.seek == nullptr || !mProcs.seek(offset, mUser)) {
        return false;
    }
    mPosition = offset;
    return true;
}

}  // namespace audio
