#pragma once

#include "Core/Base/Stream.h"

#include <memory>

namespace base {

// A read-only window of size bytes from offset onwards in a source stream (a file inside a pack). Each read
// seeks the source first, so several windows may share one source.
class FrameStream : public Stream {
public:
    FrameStream(std::unique_ptr<Stream> source, u32 offset, u32 size);
    // The source stays its owner's and must outlive the window.
    FrameStream(Stream& source, u32 offset, u32 size);

    bool IsEof() override { return mPosition == mSize; }
    u32 GetSize() override { return mSize; }
    // Returns what the source gave; 0 when the source cannot be positioned at the window.
    u32 Read(void* destination, u32 count) override;
    u32 Write(const void*, u32) override { return 0; }
    u32 Seek(i32 offset, i32 origin) override;

private:
    std::unique_ptr<Stream> mOwnedSource;
    Stream* mSource;
    u32 mOffset;
    u32 mPosition = 0;
    u32 mSize;
};

}  // namespace base
