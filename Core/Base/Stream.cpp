/*
 * Builds typed reads and writes, copying and seek arithmetic on the virtual Read, Write, Seek and
 * GetSize. Strings and floats go through ReadUInt32 and WriteUInt32 for their count or bits, and
 * bytes are combined by shifts, so the stored form does not depend on the host's byte order. A
 * failed call does not seek back, so the position may already have moved.
 */
#include "Core/Base/Stream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace base {

namespace {

constexpr u32 kCopyChunk = 0x100000;

u32 DecodeUInt32(const unsigned char* bytes) {
    // Each byte is widened before its shift, since an int could not hold a high byte moved up by
    // 24. Bytes 78 56 34 12 in hex give 0x12345678.
    return static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8 | static_cast<u32>(bytes[2]) << 16 |
           static_cast<u32>(bytes[3]) << 24;
}

}  // namespace

QVResultEnum Stream::ReadInt32(i32& out) {
    u32 value;
    if (ReadUInt32(*this, value) != QV_OK) {
        return QV_FAIL;
    }
    // The bits are reinterpreted, so 0xFFFFFFFF becomes -1.
    out = static_cast<i32>(value);
    return QV_OK;
}

u32 Stream::CopyFrom(Stream& source, u32 count) {
    if (count == 0) {
        return 0;
    }
    u32 length;
    if (count == kWholeSource) {
        source.Seek(0, SEEK_FROM_START);
        length = source.GetSize();
    } else {
        // Capping by what is left also keeps the buffer small for an oversized count.
        length = std::min(count, GetRemaining(source));
    }
    u32 chunk = std::min(length, kCopyChunk);
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(chunk);
    u32 copied = 0;
    while (length != 0) {
        const u32 got = source.Read(buffer.get(), chunk);
        if (got == 0) {
            // Without this stop, a source that ends early would keep the loop running forever.
            break;
        }
        const u32 written = Write(buffer.get(), got);
        copied += written;
        // After a short write the source already stands past the whole chunk, not just past the
        // bytes written.
        if (written != got) {
            break;
        }
        length -= std::min(got, length);
        // A length of 2.5 MiB goes through as 1, 1 and 0.5 MiB.
        chunk = std::min(chunk, length);
    }
    return copied;
}

u32 Stream::SeekWithin(u32 position, u32 size, i32 offset, i32 origin) {
    // 64 bits hold a position near 4 GiB plus an offset, and targets below zero, until the clamp.
    std::int64_t target;
    switch (origin) {
        case SEEK_FROM_START:
            target = offset;
            break;
        case SEEK_FROM_CURRENT:
            target = static_cast<std::int64_t>(position) + offset;
            break;
        case SEEK_FROM_END:
            // With size 10, offset 0 lands on 9 and offset 1 on the end; with size 0, offset 0
            // gives -1, clamped to 0.
            target = static_cast<std::int64_t>(size) - 1 + offset;
            break;
        default:
            target = position;
            break;
    }
    return static_cast<u32>(std::clamp<std::int64_t>(target, 0, size));
}

u32 GetRemaining(Stream& stream) {
    const u32 size = stream.GetSize();
    // Seeking by 0 from the current position is how the position is read through the interface.
    const u32 position = stream.Seek(0, SEEK_FROM_CURRENT);
    return position < size ? size - position : 0;
}

QVResultEnum ReadString(Stream& stream, std::string& out) {
    u32 count;
    if (ReadUInt32(stream, count) != QV_OK || count > GetRemaining(stream)) {
        return QV_FAIL;
    }
    out.resize(count);
    return stream.Read(out.data(), count) == count ? QV_OK : QV_FAIL;
}

QVResultEnum ReadWideString(Stream& stream, WString& out) {
    u32 count;
    // Halving the remaining bytes avoids doubling count, which would wrap in 32 bits: 0x80000000
    // would turn into 0. It also makes the byte count below fit a u32.
    if (ReadUInt32(stream, count) != QV_OK || count > GetRemaining(stream) / 2) {
        return QV_FAIL;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(count) * 2);
    const u32 byteCount = static_cast<u32>(bytes.size());
    if (stream.Read(bytes.data(), byteCount) != byteCount) {
        return QV_FAIL;
    }
    out.resize(count);
    for (u32 i = 0; i < count; ++i) {
        // The low byte comes first: 41 04 in hex gives 0x0441.
        out[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return QV_OK;
}

QVResultEnum WriteWideString(Stream& stream, const WString& text) {
    // The limit keeps the doubled size within a u32: 0x7FFFFFFF units take 0xFFFFFFFE bytes.
    if (text.size() > 0x7FFFFFFFu || WriteUInt32(stream, static_cast<u32>(text.size())) != QV_OK) {
        return QV_FAIL;
    }
    std::vector<unsigned char> bytes(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
    const u32 byteCount = static_cast<u32>(bytes.size());
    return stream.Write(bytes.data(), byteCount) == byteCount ? QV_OK : QV_FAIL;
}

QVResultEnum ReadFloat32(Stream& stream, float& out) {
    u32 bits;
    if (ReadUInt32(stream, bits) != QV_OK) {
        return QV_FAIL;
    }
    // Copying the bits gives the float without breaking the aliasing rules.
    std::memcpy(&out, &bits, sizeof out);
    return QV_OK;
}

QVResultEnum ReadUInt32(Stream& stream, u32& out) {
    unsigned char bytes[4];
    // On a short read out keeps its old value.
    if (stream.Read(bytes, 4) != 4) {
        return QV_FAIL;
    }
    out = DecodeUInt32(bytes);
    return QV_OK;
}

QVResultEnum WriteUInt32(Stream& stream, u32 value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return stream.Write(bytes, 4) == 4 ? QV_OK : QV_FAIL;
}

}  // namespace base
