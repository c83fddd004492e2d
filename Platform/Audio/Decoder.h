#pragma once

#include "Platform/Audio/ByteSource.h"
#include "Platform/Audio/FrameSource.h"

#include <memory>
#include <string>

namespace audio {

// What a decoder accepts; files outside these bounds are refused rather than played wrong.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;

// A decoder for the source's content: Ogg Vorbis or RIFF WAV, told apart by their first bytes. Null with the
// reason in error when the content is neither or its header is unreadable.
std::unique_ptr<FrameSource> OpenDecoder(std::unique_ptr<ByteSource> source, std::string& error);

// The checks every decoder applies to the format it read; an empty result means usable.
std::string CheckFormat(int channels, long rate);

}  // namespace audio
