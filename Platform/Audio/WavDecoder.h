#pragma once

#include "Platform/Audio/ByteSource.h"
#include "Platform/Audio/FrameSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// RIFF WAV: integer PCM of 8, 16, 24 or 32 bits and IEEE floats of 32 or 64 bits, also in the extensible
// form. The format chunk must come before the data chunk; a data chunk longer than the file is cut to the
// bytes present.
class WavDecoder : public FrameSource {
public:
    static std::unique_ptr<FrameSource> Open(std::unique_ptr<ByteSource> source, std::string& error);

    int Channels() const override { return mFormat.channels; }
    int Rate() const override { return mFormat.rate; }
    std::size_t Read(float* destination, std::size_t frames) override;
    bool Rewind() override;

private:
    struct Format {
        int channels = 0;
        int rate = 0;
        int bits = 0;
        bool isFloat = false;
        int blockAlign = 0;
    };

    WavDecoder(std::unique_ptr<ByteSource> source, const Format& format, std::uint64_t dataOffset,
               std::uint64_t dataFrames);

    static std::string ReadFormat(const std::vector<std::uint8_t>& chunk, Format& format);
    float Convert(const std::uint8_t* value) const;

    std::unique_ptr<ByteSource> mSource;
    Format mFormat;
    std::uint64_t mDataOffset;
    std::uint64_t mDataFrames;
    std::uint64_t mPosition = 0;  // in frames
    std::vector<std::uint8_t> mBuffer;
};

}  // namespace audio
