#include "Platform/Psd/LayerRecord.h"

#include "Platform/Psd/Limits.h"

#include <cstdlib>

namespace psd {
namespace {

// The "luni" block: a count of UTF-16 code units, big-endian, often with a terminating zero.
std::optional<std::u16string> ReadUnicodeName(ByteReader block, std::string& error) {
    const std::uint32_t count = block.U32();
    if (!block.Ok() || count > block.Remaining() / 2) {
        error = "Unicode layer name longer than its block";
        return std::nullopt;
    }
    std::u16string units(count, u'\0');
    for (auto& unit : units) {
        unit = static_cast<char16_t>(block.U16());
    }
    while (!units.empty() && units.back() == 0) {
        units.pop_back();
    }
    return units;
}

// The "lsct" block: 1 and 2 open a group (expanded or collapsed), 3 closes one, 0 is an ordinary layer.
std::optional<LayerKind> ReadSectionKind(ByteReader block, std::string& error) {
    const std::uint32_t type = block.U32();
    if (!block.Ok()) {
        error = "section divider block too short";
        return std::nullopt;
    }
    switch (type) {
        case 1:
        case 2: return LayerKind::GroupOpen;
        case 3: return LayerKind::GroupEnd;
        default: return LayerKind::Normal;
    }
}

// The tagged blocks after the name. Reading stops quietly at bytes that are not a block: writers differ
// in how they pad the record, and the record's length already bounds everything.
bool ReadTaggedBlocks(ByteReader& extra, Layer& layer, std::string& error) {
    while (extra.TakeTag("8BIM") || extra.TakeTag("8B64")) {
        const auto key = extra.Take(4);
        const std::uint32_t length = extra.U32();
        ByteReader block = extra.Section(length);
        if (!extra.Ok()) {
            error = "tagged block runs past the layer record";
            return false;
        }
        const std::string tag(key.begin(), key.end());
        if (tag == "luni") {
            auto name = ReadUnicodeName(block, error);
            if (!name) {
                return false;
            }
            layer.unicodeName = std::move(*name);
        } else if (tag == "lsct" || tag == "lsdk") {
            const auto kind = ReadSectionKind(block, error);
            if (!kind) {
                return false;
            }
            layer.kind = *kind;
        }
        if (length % 2 != 0 && extra.Remaining() % 2 != 0) {
            extra.Skip(1);  // odd blocks padded to an even length
        }
    }
    return true;
}

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

bool ReadBounds(ByteReader& reader, Layer& layer, std::string& error) {
    const std::int64_t top = reader.I32();
    const std::int64_t left = reader.I32();
    const std::int64_t bottom = reader.I32();
    const std::int64_t right = reader.I32();
    if (!reader.Ok()) {
        error = "truncated layer record";
        return false;
    }
    const std::int64_t height = bottom - top;
    const std::int64_t width = right - left;
    if (!InRange(top, -kMaxCoordinate, kMaxCoordinate) || !InRange(left, -kMaxCoordinate, kMaxCoordinate) ||
        !InRange(width, 0, kMaxSide) || !InRange(height, 0, kMaxSide) || width * height > kMaxLayerPixels) {
        error = "layer bounds out of range";
        return false;
    }
    layer.left = static_cast<std::int32_t>(left);
    layer.top = static_cast<std::int32_t>(top);
    layer.width = static_cast<std::int32_t>(width);
    layer.height = static_cast<std::int32_t>(height);
    return true;
}

}  // namespace

std::optional<LayerRecord> ReadLayerRecord(ByteReader& reader, std::string& error) {
    LayerRecord record;
    if (!ReadBounds(reader, record.layer, error)) {
        return std::nullopt;
    }
    const std::uint16_t channelCount = reader.U16();
    if (channelCount > kMaxChannels) {
        error = "layer has " + std::to_string(channelCount) + " channels";
        return std::nullopt;
    }
    record.channels.resize(channelCount);
    for (auto& channel : record.channels) {
        channel.id = reader.I16();
        channel.length = reader.U32();
    }
    const bool blendSignature = reader.TakeTag("8BIM");
    reader.Skip(4);  // blend mode
    record.layer.opacity = reader.U8();
    reader.Skip(3);  // clipping, flags, filler
    ByteReader extra = reader.Section(reader.U32());
    if (!reader.Ok()) {
        error = "truncated layer record";
        return std::nullopt;
    }
    if (!blendSignature) {
        error = "layer record without blend signature";
        return std::nullopt;
    }

    extra.Skip(extra.U32());  // layer mask data
    extra.Skip(extra.U32());  // blending ranges
    const std::uint8_t nameLength = extra.U8();
    const auto nameBytes = extra.Take(nameLength);
    extra.Skip((4 - (1 + nameLength) % 4) % 4);  // the name is padded to a multiple of four bytes
    if (!extra.Ok()) {
        error = "layer mask, blending ranges or name run past the layer record";
        return std::nullopt;
    }
    record.layer.name.assign(nameBytes.begin(), nameBytes.end());
    if (!ReadTaggedBlocks(extra, record.layer, error)) {
        return std::nullopt;
    }
    return record;
}

}  // namespace psd
