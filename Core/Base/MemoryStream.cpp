/*
 * Keeps a position, a size and a capacity over one heap buffer. Position never passes size and
 * size never passes capacity, so the unsigned subtractions here cannot wrap. Write grows the
 * buffer through Resize, which may move it, so pointers from GetData do not outlive a growing
 * write.
 */
#include "Core/Base/MemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace base {

MemoryStream::MemoryStream(const void* bytes, u32 count) {
    Resize(count, false);
    Write(bytes, count);
    // Write left the position at the end.
    Seek(0, SEEK_FROM_START);
}

u32 MemoryStream::Read(void* destination, u32 count) {
    const u32 n = std::min(count, mSize - mPosition);
    if (n == 0) {
        return 0;
    }
    std::memcpy(destination, mData.get() + mPosition, n);
    mPosition += n;
    return n;
}

u32 MemoryStream::Write(const void* source, u32 count) {
    // A write that would carry the position past 4 GiB is refused whole.
    if (count == 0 || count > UINT32_MAX - mPosition) {
        return 0;
    }
    // Comparing the room left avoids computing an end offset first.
    if (mSize - mPosition < count) {
        Resize(mPosition + count, true);
    }
    std::memcpy(mData.get() + mPosition, source, count);
    mPosition += count;
    return count;
}

u32 MemoryStream::Seek(i32 offset, i32 origin) {
    mPosition = SeekWithin(mPosition, mSize, offset, origin);
    return mPosition;
}

void MemoryStream::Resize(u32 count, bool keep) {
    if (count == 0) {
        mData.reset();
        mCapacity = 0;
    } else if (count > mCapacity) {
        // Doubles in 64 bits so large capacities do not wrap: from 100, a count of 120 gives 200,
        // while 500 gives 500.
        const u32 capacity = static_cast<u32>(std::clamp<uint64_t>(uint64_t{mCapacity} * 2, count, UINT32_MAX));
        auto data = std::make_unique_for_overwrite<unsigned char[]>(capacity);
        if (keep && mData) {
            std::memcpy(data.get(), mData.get(), std::min(mSize, count));
        }
        mData = std::move(data);
        mCapacity = capacity;
    }
    mSize = count;
    mPosition = std::min(mPosition, count);
}

}  // namespace base
