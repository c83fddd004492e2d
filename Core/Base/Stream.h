#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"

#include <cstdint>
#include <string>

namespace base {

using u32 = std::uint32_t;
using i32 = std::int32_t;

// Seek origins.
enum : i32 {
    SEEK_FROM_START = 0,
    SEEK_FROM_CURRENT = 1,
    SEEK_FROM_END = 2,
};

// A byte stream with 32-bit sizes and positions. Failures show as short counts, never as exceptions.
class Stream {
public:
    // Copies the whole source when given as the count of CopyFrom.
    static constexpr u32 kWholeSource = 0xFFFFFFFFu;

    virtual ~Stream() = default;

    // True when the position has reached the end; streams that do not track their end say false.
    virtual bool IsEof() { return false; }
    virtual u32 GetSize() = 0;
    // Copies at most count bytes from the position and advances it; returns the count read.
    virtual u32 Read(void* destination, u32 count) = 0;
    // Writes at the position and advances it; returns the count written.
    virtual u32 Write(const void* source, u32 count) = 0;
    // Moves the position relative to the origin; returns the new position.
    virtual u32 Seek(i32 offset, i32 origin) = 0;

    // Four bytes, little-endian. QV_FAIL when fewer came.
    QVResultEnum ReadInt32(i32& out);
    // Appends count bytes from the source's position (kWholeSource: all of it, from its start) through
    // Write, in chunks of at most 1 MiB. Stops early when the source delivers nothing or a write falls short;
    // returns the number of bytes written.
    u32 CopyFrom(Stream& source, u32 count);

protected:
    // The bounded-seek rule of in-memory streams and windows: origin 2 counts from the last byte
    // (size - 1 + offset); the result is clamped to 0..size; an unknown origin keeps the position.
    static u32 SeekWithin(u32 position, u32 size, i32 offset, i32 origin);
};

// The bytes left behind the position, 0 when it stands at or past the end.
u32 GetRemaining(Stream& stream);

// A u32 little-endian count and that many bytes. QV_FAIL when short or when the count exceeds what the
// stream still holds (checked before anything is allocated).
QVResultEnum ReadString(Stream& stream, std::string& out);
// A u32 count of UTF-16 units and the units, 2 bytes each, little-endian; checked like ReadString.
QVResultEnum ReadWideString(Stream& stream, WString& out);
QVResultEnum WriteWideString(Stream& stream, const WString& text);
// Four bytes, little-endian.
QVResultEnum ReadUInt32(Stream& stream, u32& out);
QVResultEnum WriteUInt32(Stream& stream, u32 value);
// An IEEE single, four bytes little-endian.
QVResultEnum ReadFloat32(Stream& stream, float& out);

}  // namespace base
