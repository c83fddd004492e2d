#pragma once

#include "Platform/Psd/ByteReader.h"
#include "Platform/Psd/Layer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace psd {

// A channel as the record lists it: which plane it holds and how many bytes of channel data it takes.
struct ChannelEntry {
    std::int16_t id = 0;
    std::uint32_t length = 0;
};

struct LayerRecord {
    Layer layer;
    std::vector<ChannelEntry> channels;
};

// Reads one layer record, bounds and sizes checked; nothing, with the reason in error, when it is corrupt.
std::optional<LayerRecord> ReadLayerRecord(ByteReader& reader, std::string& error);

}  // namespace psd
