/*
 * Picks a decoder by the content's first bytes and checks channel counts and rates against the
 * accepted limits.
 */
#include "Platform/Audio/Decoder.h"

#include "Platform/Audio/VorbisDecoder.h"
#include "Platform/Audio/WavDecoder.h"

#include <cstring>

namespace audio {

std::unique_ptr<FrameSource> OpenDecoder(std::unique_ptr<ByteSource> source, std::string& error) {
    // RIFF has a four-byte size between its tag and WAVE at offset 8, so 12 bytes settle both
    // cases.
    unsigned char head[12] = {};
    const std::size_t got = source->Read(head, sizeof head);
    // The bytes read for the check are given back, so the chosen decoder starts at the file's
    // first byte.
    if (!source->Seek(0)) {
        error = "the file cannot be read from its start";
        return nullptr;
    }
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0) {
        return VorbisDecoder::Open(std::move(source), error);
    }
    if (got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        return WavDecoder::Open(std::move(source), error);
    }
    error = "neither Ogg Vorbis nor RIFF WAV";
    return nullptr;
}

std::string CheckFormat(int channels, long rate) {
    if (channels < 1 || channels > kMaxChannels) {
        return "unsupported channel count " + std::to_string(channels);
    }
    if (rate < kMinRate || rate > kMaxRate) {
        return "unsupported sample rate " + std::to_string(rate);
    }
    return {};
}

}  // namespace audio
