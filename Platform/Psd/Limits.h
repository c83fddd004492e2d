#pragma once

#include <cstdint>

namespace psd {

// Largest width or height of a document or a layer; larger ones are refused as corrupt or unusable.
constexpr std::int64_t kMaxSide = 16384;
// Largest layer area: a few bytes of run-length data can claim a huge layer, and decoding allocates it.
constexpr std::int64_t kMaxLayerPixels = std::int64_t{1} << 25;
// Layers may lie partly outside the canvas, but not absurdly far.
constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 24;
// The format allows at most this many channels per document and per layer.
constexpr std::uint16_t kMaxChannels = 56;

}  // namespace psd
