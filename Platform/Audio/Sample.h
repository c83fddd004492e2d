#pragma once

#include "Platform/Audio/FrameSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audio {

// A sound decoded whole into memory, at its own rate and channel count.
struct SampleData {
    int rate = 0;
    int channels = 0;
    std::vector<float> values;  // interleaved

    std::size_t Frames() const { return values.size() / static_cast<std::size_t>(channels); }
};

// Samples longer than this (in values: frames times channels) are refused; music goes through streams.
constexpr std::size_t kMaxSampleValues = std::size_t{16} << 20;

// Decodes an Ogg Vorbis or RIFF WAV file held in memory. Null with the reason in error when it cannot be
// decoded or is too long.
std::shared_ptr<const SampleData> DecodeSample(std::span<const std::uint8_t> bytes, std::string& error);

// One playback's position in a shared sample.
class SampleCursor : public FrameSource {
public:
    explicit SampleCursor(std::shared_ptr<const SampleData> data) : mData(std::move(data)) {}

    int Channels() const override { return mData->channels; }
    int Rate() const override { return mData->rate; }
    std::size_t Read(float* destination, std::size_t frames) override;
    bool Rewind() override;

private:
    std::shared_ptr<const SampleData> mData;
    std::size_t mPosition = 0;  // in frames
};

}  // namespace audio
