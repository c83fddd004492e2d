/*
 * Decodes Ogg Vorbis into interleaved floats by letting libvorbisfile pull its bytes through
 * callbacks onto a ByteSource. Open reads the headers, checks the format and only then builds the
 * decoder, which owns both the source and the library's state. Read and Rewind work on that state
 * and share mEnded, which stops reading until a rewind succeeds.
 */
#include "Platform/Audio/VorbisDecoder.h"

#include "Platform/Audio/Decoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace audio {

struct VorbisDecoder::File {
    OggVorbis_File file{};
};

namespace {

// A file whose holes never end (each read reporting one) is given up after this many in a row.
constexpr int kMaxHolesInARow = 64;

// Follows fread: the result counts whole items, not bytes, and a short count tells the library
// that the data ran out.
std::size_t ReadBytes(void* destination, std::size_t size, std::size_t count, void* source) {
    if (size == 0) {
        return 0;
    }
    return static_cast<ByteSource*>(source)->Read(destination, size * count) / size;
}

// Follows fseek: 0 for success, -1 for failure. A target before the start is refused here, since
// the cast to unsigned would turn it into a huge offset.
int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* bytes = static_cast<ByteSource*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(bytes->Tell());
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(bytes->Length());
    }
    const ogg_int64_t target = base + offset;
    return target >= 0 && bytes->Seek(static_cast<std::uint64_t>(target)) ? 0 : -1;
}

long TellBytes(void* source) {
    return static_cast<long>(static_cast<ByteSource*>(source)->Tell());
}

std::string DescribeOpenError(int code) {
    switch (code) {
    case OV_ENOTVORBIS:
        return "an Ogg file without Vorbis audio";
    case OV_EVERSION:
        return "an unsupported Vorbis version";
    case OV_EBADHEADER:
        return "a damaged Vorbis header";
    default:
        return "an unreadable Ogg Vorbis file (code " + std::to_string(code) + ")";
    }
}

}  // namespace

std::unique_ptr<FrameSource> VorbisDecoder::Open(std::unique_ptr<ByteSource> source, std::string& error) {
    // The source stays where the decoder puts it, so libvorbisfile may keep pointing at it.
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    // On the heap, so the state keeps its address when ownership passes to the decoder.
    auto file = std::make_unique<File>();
    const int opened = ov_open_callbacks(source.get(), &file->file, nullptr, 0, callbacks);
    // A failed open has already cleared the library's state, so only the error text is left to
    // set.
    if (opened != 0) {
        error = DescribeOpenError(opened);
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file->file, -1);
    error = info != nullptr ? CheckFormat(info->channels, info->rate) : "no Vorbis stream information";
    if (!error.empty()) {
        // No decoder exists yet whose destructor would release the opened state.
        ov_clear(&file->file);
        return nullptr;
    }
    return std::unique_ptr<FrameSource>(
        new VorbisDecoder(std::move(source), std::move(file), info->channels, static_cast<int>(info->rate)));
}

VorbisDecoder::VorbisDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<File> file, int channels, int rate)
    : mSource(std::move(source)), mFile(std::move(file)), mChannels(channels), mRate(rate) {}

VorbisDecoder::~VorbisDecoder() {
    // Runs before the members are destroyed, so the source is still there while the library lets
    // go of it.
    ov_clear(&mFile->file);
}

std::size_t VorbisDecoder::Read(float* destination, std::size_t frames) {
    std::size_t done = 0;
    int holes = 0;
    while (done < frames && !mEnded) {
        float** planes = nullptr;
        int link = 0;
        const int want = static_cast<int>(std::min<std::size_t>(frames - done, 4096));
        const long got = ov_read_float(&mFile->file, &planes, want, &link);
        // A hole is a gap in the data, and reading on passes it. The 64th in a row fails this
        // test, gets no stream information below and ends the data.
        if (got == OV_HOLE && ++holes < kMaxHolesInARow) {
            continue;
        }
        const vorbis_info* info = got > 0 ? ov_info(&mFile->file, link) : nullptr;
        if (info == nullptr || info->channels != mChannels || info->rate != mRate) {
            mEnded = true;  // the end, a damaged stretch that cannot be passed, or a link of another format
            break;
        }
        holes = 0;
        for (long frame = 0; frame < got; ++frame) {
            for (int channel = 0; channel < mChannels; ++channel) {
                // The library gives one array per channel. In stereo with done at 100, frame 3 of
                // channel 1 lands at (100 + 3) * 2 + 1 = 207.
                destination[(done + static_cast<std::size_t>(frame)) * static_cast<std::size_t>(mChannels) +
                            static_cast<std::size_t>(channel)] = planes[channel][frame];
            }
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool VorbisDecoder::Rewind() {
    // A failed seek leaves the decoder ended, so Read gives 0 frames instead of playing from an
    // unknown place.
    mEnded = ov_pcm_seek(&mFile->file, 0) != 0;
    return !mEnded;
}

}  // namespace audio
