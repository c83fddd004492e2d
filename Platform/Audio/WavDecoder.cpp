/*
 * Reads RIFF WAV data as interleaved floats. Open walks the chunks, has ReadFormat fill in and
 * check the format, and builds the decoder once it reaches the data chunk. From then on Read
 * counts in whole frames and passes each value to Convert. The source's position and mPosition
 * must move together, so nothing else may read or seek the source, and Rewind resets both.
 */
#include "Platform/Audio/WavDecoder.h"

#include "Platform/Audio/Decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

namespace {

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// Body sizes of the format chunk: the fields that every accepted form has, and the longer form
// that ends with the sub-format GUID.
constexpr std::size_t kPlainFormatSize = 16;
constexpr std::size_t kExtensibleFormatSize = 40;

// WAV fields are little-endian; putting them together byte by byte gives the same value on any
// host and at any alignment.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened to unsigned first, because shifting a promoted int by 24 could reach its
// sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A value decoded as a float may still be NaN or infinite; those play as silence.
float Finite(double value) { return std::isfinite(value) ? static_cast<float>(value) : 0.f; }

}  // namespace

std::unique_ptr<FrameSource> WavDecoder::Open(std::unique_ptr<ByteSource> source, std::string& error) {
    const std::uint64_t length = source->Length();
    // The first chunk follows the 12-byte RIFF header: tag, size and form type.
    std::uint64_t chunkStart = 12;
    bool haveFormat = false;
    Format format;
    while (source->Seek(chunkStart)) {
        std::uint8_t header[8];
        if (source->Read(header, sizeof header) != sizeof header) {
            break;
        }
        const std::uint32_t size = U32(header + 4);
        const std::uint64_t bodyStart = chunkStart + sizeof header;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // Fields past the extensible form are not needed, and the limit keeps the allocation
            // at 40 bytes or less whatever size the file claims.
            std::vector<std::uint8_t> chunk(std::min<std::size_t>(size, kExtensibleFormatSize));
            if (source->Read(chunk.data(), chunk.size()) != chunk.size()) {
                error = "the format chunk is cut short";
                return nullptr;
            }
            error = ReadFormat(chunk, format);
            if (!error.empty()) {
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return nullptr;
            }
            // The inner min keeps the subtraction from wrapping when the body starts past the end.
            // A chunk that claims 1000 bytes with 602 left gives 602, and the division below makes
            // that 150 frames of 4 bytes, dropping the incomplete one.
            const std::uint64_t present = std::min<std::uint64_t>(size, length - std::min(length, bodyStart));
            const std::uint64_t frames = present / static_cast<std::uint64_t>(format.blockAlign);
            return std::unique_ptr<FrameSource>(new WavDecoder(std::move(source), format, bodyStart, frames));
        }
        // A body of 5 bytes moves the walk on by 6, as the pad byte is not part of the stored
        // size.
        chunkStart = bodyStart + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
}

std::string WavDecoder::ReadFormat(const std::vector<std::uint8_t>& chunk, Format& format) {
    if (chunk.size() < kPlainFormatSize) {
        return "the format chunk is too short";
    }
    std::uint16_t tag = U16(chunk.data());
    if (tag == kTagExtensible) {
        if (chunk.size() < kExtensibleFormatSize) {
            return "the extensible format chunk is too short";
        }
        tag = U16(chunk.data() + 24);  // the first two bytes of the sub-format GUID
    }
    format.channels = U16(chunk.data() + 2);
    // A rate above the int range would turn negative in the cast; the clamp avoids that and still
    // leaves it above kMaxRate.
    format.rate = static_cast<int>(std::min<std::uint32_t>(U32(chunk.data() + 4), kMaxRate + 1));
    format.blockAlign = U16(chunk.data() + 12);
    format.bits = U16(chunk.data() + 14);
    format.isFloat = tag == kTagFloat;
    const bool intBits = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
    const bool floatBits = format.bits == 32 || format.bits == 64;
    if (!(tag == kTagPcm && intBits) && !(tag == kTagFloat && floatBits)) {
        return "unsupported WAV encoding (format " + std::to_string(tag) + ", " + std::to_string(format.bits) +
               " bits)";
    }
    std::string problem = CheckFormat(format.channels, format.rate);
    if (!problem.empty()) {
        return problem;
    }
    // Read and Convert step through tightly packed values, so stereo at 24 bits must have 2 * 24 /
    // 8 = 6 bytes per frame.
    if (format.blockAlign != format.channels * format.bits / 8) {
        return "the block size " + std::to_string(format.blockAlign) + " does not match the format";
    }
    return {};
}

WavDecoder::WavDecoder(std::unique_ptr<ByteSource> source, const Format& format, std::uint64_t dataOffset,
                       std::uint64_t dataFrames)
    : mSource(std::move(source)), mFormat(format), mDataOffset(dataOffset), mDataFrames(dataFrames) {
    mSource->Seek(mDataOffset);
}

std::size_t WavDecoder::Read(float* destination, std::size_t frames) {
    // A request past the end shrinks to the frames that are left, which is 0 at the end.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(frames, mDataFrames - mPosition));
    const std::size_t blockAlign = static_cast<std::size_t>(mFormat.blockAlign);
    mBuffer.resize(wanted * blockAlign);
    const std::size_t got = mSource->Read(mBuffer.data(), mBuffer.size()) / blockAlign;
    // The shortened length stays in force after a Rewind.
    if (got < wanted) {
        mDataFrames = mPosition + got;  // the file ended early: that is where the data ends
    }
    const std::size_t bytesPerValue = static_cast<std::size_t>(mFormat.bits / 8);
    const std::size_t values = got * static_cast<std::size_t>(mFormat.channels);
    for (std::size_t i = 0; i < values; ++i) {
        destination[i] = Convert(mBuffer.data() + i * bytesPerValue);
    }
    mPosition += got;
    return got;
}

// Integers are divided by the size of their lowest value, so they land between -1 and 1: at 16
// bits, -32768 gives -1 and 16384 gives 0.5. Floats are not scaled and may lie outside that range.
float WavDecoder::Convert(const std::uint8_t* value) const {
    if (mFormat.isFloat) {
        if (mFormat.bits == 32) {
            float f;
            // Copying the bytes avoids reading them through a float pointer, which the language's
            // aliasing rules forbid.
            std::memcpy(&f, value, sizeof f);
            return Finite(f);
        }
        double d;
        std::memcpy(&d, value, sizeof d);
        return Finite(d);
    }
    switch (mFormat.bits) {
    case 8:
        return (static_cast<float>(value[0]) - 128.f) / 128.f;  // 8-bit WAV is unsigned
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(U16(value))) / 32768.f;
    case 24: {
        // The three bytes go to the top of a 32-bit value, whose arithmetic shift extends the sign.
        const std::uint32_t top = static_cast<std::uint32_t>(value[0]) << 8 | static_cast<std::uint32_t>(value[1]) << 16 |
                                  static_cast<std::uint32_t>(value[2]) << 24;
        // The bytes FF FF FF make 0xFFFFFF00, which is -256 when signed and -1 after the shift.
        return static_cast<float>(static_cast<std::int32_t>(top) >> 8) / 8388608.f;
    }
    default:
        // A double holds every 32-bit integer exactly, so the value is rounded just once, in the
        // cast to float.
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(value))) / 2147483648.0);
    }
}

bool WavDecoder::Rewind() {
    mPosition = 0;
    return mSource->Seek(mDataOffset);
}

}  // namespace audio
