#pragma once

#include "Core/Base/Stream.h"

#include <memory>

namespace base {

// A growable stream in memory. GetSize is the end of what was written; the buffer behind it grows
// geometrically, so that a stream written piece by piece costs time linear in its size.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    // Holds a copy of the bytes, positioned at the start.
    MemoryStream(const void* bytes, u32 count);

    bool IsEof() override { return mPosition == mSize; }
    u32 GetSize() override { return mSize; }
    u32 Read(void* destination, u32 count) override;
    // Grows the stream to exactly position + count when the data would run past its end.
    u32 Write(const void* source, u32 count) override;
    u32 Seek(i32 offset, i32 origin) override;

    // Makes the stream count bytes long, keeping the first bytes when keep is set (other contents are
    // undefined); the position is clamped to the new size. Storage is reallocated only to grow (to at least
    // twice what it held) or, at 0, released.
    virtual void Resize(u32 count, bool keep);

    unsigned char* GetData() { return mData.get(); }
    const unsigned char* GetData() const { return mData.get(); }
    u32 GetPosition() const { return mPosition; }

private:
    std::unique_ptr<unsigned char[]> mData;
    u32 mPosition = 0;
    u32 mSize = 0;
    u32 mCapacity = 0;
};

}  // namespace base
