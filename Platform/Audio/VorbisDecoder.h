#pragma once

#include "Platform/Audio/ByteSource.h"
#include "Platform/Audio/FrameSource.h"

#include <memory>
#include <string>

namespace audio {

// Ogg Vorbis through libvorbisfile, reading its bytes from the source. A chained file plays on while its
// links keep the first link's channels and rate; a link that changes them ends the data.
class VorbisDecoder : public FrameSource {
public:
    static std::unique_ptr<FrameSource> Open(std::unique_ptr<ByteSource> source, std::string& error);
    ~VorbisDecoder() override;

    int Channels() const override { return mChannels; }
    int Rate() const override { return mRate; }
    std::size_t Read(float* destination, std::size_t frames) override;
    bool Rewind() override;

private:
    struct File;

    VorbisDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<File> file, int channels, int rate);

    std::unique_ptr<ByteSource> mSource;
    std::unique_ptr<File> mFile;  // libvorbisfile's state; it reads mSource
    int mChannels;
    int mRate;
    bool mEnded = false;
};

}  // namespace audio
