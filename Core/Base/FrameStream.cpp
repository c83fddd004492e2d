#include "Core/Base/FrameStream.h"

#include <algorithm>

namespace base {

FrameStream::FrameStream(std::unique_ptr<Stream> source, u32 offset, u32 size)
    : mOwnedSource(std::move(source)), mSource(mOwnedSource.get()), mOffset(offset), mSize(size) {}

FrameStream::FrameStream(Stream& source, u32 offset, u32 size) : mSource(&source), mOffset(offset), mSize(size) {}

u32 FrameStream::Read(void* destination, u32 count) {
    const u32 n = std::min(count, mSize - mPosition);
    if (n == 0) {
        return 0;
    }
    // Seeks take a signed offset, so a window beyond 2 GiB cannot be reached; and a source that cannot
    // be put at the right place must not be read from the wrong one.
    const std::uint64_t target = static_cast<std::uint64_t>(mOffset) + mPosition;
    if (target > INT32_MAX || mSource->Seek(static_cast<i32>(target), SEEK_FROM_START) != target) {
        return 0;
    }
    const u32 got = std::min(mSource->Read(destination, n), n);
    mPosition += got;
    return got;
}

u32 FrameStream::Seek(i32 offset, i32 origin) {
    mPosition = SeekWithin(mPosition, mSize, offset, origin);
    return mPosition;
}

}  // namespace base
