/*
 * Decodes a whole file into one float array and plays it through cursors. DecodeSample grows the
 * array chunk by chunk; a SampleCursor then holds just a position in the shared, read-only result,
 * so several can play it at once.
 */
#include "Platform/Audio/Sample.h"

#include "Platform/Audio/ByteSource.h"
#include "Platform/Audio/Decoder.h"

#include <algorithm>

namespace audio {

namespace {

constexpr std::size_t kDecodeChunkFrames = 4096;

}  // namespace

std::shared_ptr<const SampleData> DecodeSample(std::span<const std::uint8_t> bytes, std::string& error) {
    const std::unique_ptr<FrameSource> decoder = OpenDecoder(std::make_unique<MemorySource>(bytes), error);
    if (!decoder) {
        return nullptr;
    }
    auto data = std::make_shared<SampleData>();
    data->rate = decoder->Rate();
    data->channels = decoder->Channels();
    const auto channels = static_cast<std::size_t>(data->channels);
    std::size_t got = 0;
    do {
        const std::size_t used = data->values.size();
        // Makes room for a full chunk, then trims to what came: 10000 frames arrive as 4096, 4096
        // and 1808, and the short read ends the loop.
        data->values.resize(used + kDecodeChunkFrames * channels);
        got = decoder->Read(data->values.data() + used, kDecodeChunkFrames);
        data->values.resize(used + got * channels);
        // Checked after each chunk, so an overlong file is given up soon after it passes the
        // limit.
        if (data->values.size() > kMaxSampleValues) {
            error = "longer than a sample may be (" + std::to_string(kMaxSampleValues) + " values)";
            return nullptr;
        }
    } while (got == kDecodeChunkFrames);
    data->values.shrink_to_fit();
    return data;
}

std::size_t SampleCursor::Read(float* destination, std::size_t frames) {
    const std::size_t taken = std::min(frames, mData->Frames() - mPosition);
    const auto channels = static_cast<std::size_t>(mData->channels);
    std::copy_n(mData->values.begin() + static_cast<std::ptrdiff_t>(mPosition * channels), taken * channels,
                destination);
    mPosition += taken;
    return taken;
}

bool SampleCursor::Rewind() {
    mPosition = 0;
    return true;
}

}  // namespace audio
