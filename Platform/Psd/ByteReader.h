#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace psd {

// Big-endian reads over a byte range that never pass its end. A read beyond it yields zeros and marks the
// reader failed, so a parser checks Ok() once per structure rather than before every field.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

    bool Ok() const { return !mFailed; }
    std::size_t Remaining() const { return mFailed ? 0 : mBytes.size() - mPos; }

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // The next count bytes; empty, and the reader failed, when fewer remain.
    std::span<const std::uint8_t> Take(std::size_t count);
    void Skip(std::size_t count) { Take(count); }
    // A reader over the next count bytes, which this one steps past; failed when they are not all there.
    ByteReader Section(std::size_t count);
    // True and consumed when the next bytes are the four characters of tag.
    bool TakeTag(const char (&tag)[5]);

private:
    std::span<const std::uint8_t> mBytes;
    std::size_t mPos = 0;
    bool mFailed = false;
};

}  // namespace psd
