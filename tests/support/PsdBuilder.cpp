/*
 * Builds a layered PSD in memory for tests. PsdSolidLayer and PsdGroup make layer specs, and
 * BuildPsd writes them in list order: header, layer records, channel data, then a blank merged
 * image. Blocks that are preceded by their length are first built in a string of their own, so the
 * length is known when it is written. Pixels are ARGB words, split into one plane per channel.
 */
#include "PsdBuilder.h"

namespace test {
namespace {

// High byte first, as PSD wants: 0x0102 becomes 01 02.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 8 & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

// PackBits: runs of three or more equal bytes become repeat packets, the rest literal packets.
std::string PackRow(const std::uint8_t* row, std::size_t width) {
    std::string out;
    std::size_t i = 0;
    while (i < width) {
        std::size_t run = 1;
        while (i + run < width && run < 128 && row[i + run] == row[i]) {
            ++run;
        }
        // A run of 4 gives the header 1 - 4 = -3 (0xFD) and one byte. Two equal bytes stay
        // literal, as a repeat packet would be no shorter.
        if (run >= 3) {
            out += static_cast<char>(static_cast<std::int8_t>(1 - static_cast<int>(run)));
            out += static_cast<char>(row[i]);
            i += run;
            continue;
        }
        std::size_t literal = 0;
        // Stops before three equal bytes, which the next round packs as a run. The run here was
        // under three, so at least one byte is taken and literal - 1 is 0 to 127. A A A A B C
        // packs to FD A 01 B C.
        while (i + literal < width && literal < 128 &&
               !(i + literal + 2 < width && row[i + literal] == row[i + literal + 1] &&
                 row[i + literal] == row[i + literal + 2])) {
            ++literal;
        }
        out += static_cast<char>(literal - 1);
        out.append(reinterpret_cast<const char*>(row + i), literal);
        i += literal;
    }
    return out;
}

// argb must hold width x height pixels. The compression word comes first and counts in the
// channel's length.
std::string ChannelData(const PsdLayerSpec& layer, int shift) {
    const auto width = static_cast<std::size_t>(layer.width);
    const auto height = static_cast<std::size_t>(layer.height);
    std::vector<std::uint8_t> plane(width * height);
    for (std::size_t i = 0; i < plane.size(); ++i) {
        plane[i] = static_cast<std::uint8_t>(layer.argb[i] >> shift);
    }
    std::string out;
    Put16(out, layer.packBits ? 1 : 0);
    if (!layer.packBits) {
        out.append(plane.begin(), plane.end());
        return out;
    }
    // All row lengths come before the first packed row, so the rows are gathered apart.
    std::string rows;
    for (std::size_t y = 0; y < height; ++y) {
        const std::string packed = PackRow(plane.data() + y * width, width);
        Put16(out, static_cast<std::uint32_t>(packed.size()));
        rows += packed;
    }
    return out + rows;
}

std::string TaggedBlock(const std::string& key, const std::string& body) {
    std::string out = "8BIM" + key;
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

std::string ExtraData(const PsdLayerSpec& layer) {
    std::string out;
    Put32(out, 0);  // no layer mask
    Put32(out, 0);  // no blending ranges
    // The length byte counts in the padding to four: a name of 4 bytes takes 5, padded to 8. One
    // byte holds the length, so a name can have at most 255 bytes.
    std::string name(1, static_cast<char>(layer.name.size()));
    name += layer.name;
    name.resize((name.size() + 3) / 4 * 4, '\0');
    out += name;
    if (!layer.unicodeName.empty()) {
        std::string body;
        Put32(body, static_cast<std::uint32_t>(layer.unicodeName.size()));
        for (char16_t unit : layer.unicodeName) {
            Put16(body, unit);
        }
        out += TaggedBlock("luni", body);
    }
    // A negative section leaves out the divider block.
    if (layer.section >= 0) {
        std::string body;
        Put32(body, static_cast<std::uint32_t>(layer.section));
        out += TaggedBlock("lsct", body);
    }
    return out;
}

}  // namespace

// Layers run from bottom to top, so the end marker goes in front and the layer with the group's
// name last. The result can go inside another group.
std::vector<PsdLayerSpec> PsdGroup(const std::string& name, std::vector<PsdLayerSpec> inside) {
    PsdLayerSpec end;
    end.name = "</Layer group>";
    end.section = 3;
    PsdLayerSpec open;
    open.name = name;
    open.section = 1;
    inside.insert(inside.begin(), end);
    inside.push_back(open);
    return inside;
}

PsdLayerSpec PsdSolidLayer(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height, std::uint32_t argb) {
    PsdLayerSpec layer;
    layer.name = name;
    layer.left = left;
    layer.top = top;
    layer.width = width;
    layer.height = height;
    layer.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb);
    return layer;
}

std::string BuildPsd(std::int32_t width, std::int32_t height, const std::vector<PsdLayerSpec>& layers) {
    std::string out = "8BPS";
    Put16(out, 1);
    out.append(6, '\0');
    // Must agree with the four planes of the merged image at the end.
    Put16(out, 4);
    Put32(out, static_cast<std::uint32_t>(height));
    Put32(out, static_cast<std::uint32_t>(width));
    Put16(out, 8);
    Put16(out, 3);
    Put32(out, 0);  // colour mode data
    Put32(out, 0);  // image resources

    std::string records;
    // Pixel data follows all the records, so it is collected apart, in the same order.
    std::string channels;
    Put16(records, static_cast<std::uint32_t>(layers.size()));
    for (const PsdLayerSpec& layer : layers) {
        Put32(records, static_cast<std::uint32_t>(layer.top));
        Put32(records, static_cast<std::uint32_t>(layer.left));
        Put32(records, static_cast<std::uint32_t>(layer.top + layer.height));
        Put32(records, static_cast<std::uint32_t>(layer.left + layer.width));
        const std::vector<std::pair<int, int>> planes =
            layer.transparency ? std::vector<std::pair<int, int>>{{-1, 24}, {0, 16}, {1, 8}, {2, 0}}
                               : std::vector<std::pair<int, int>>{{0, 16}, {1, 8}, {2, 0}};
        Put16(records, static_cast<std::uint32_t>(planes.size()));
        for (const auto& [id, shift] : planes) {
            const std::string data = ChannelData(layer, shift);
            // The id -1 of the transparency plane is stored as 0xFFFF.
            Put16(records, static_cast<std::uint32_t>(static_cast<std::uint16_t>(id)));
            Put32(records, static_cast<std::uint32_t>(data.size()));
            channels += data;
        }
        records += "8BIMnorm";
        records += static_cast<char>(layer.opacity);
        records.append("\0\0\0", 3);
        const std::string extra = ExtraData(layer);
        Put32(records, static_cast<std::uint32_t>(extra.size()));
        records += extra;
    }
    std::string layerInfo = records + channels;
    // Padded to an even length before the size is taken, so the size includes the pad byte.
    if (layerInfo.size() % 2 != 0) {
        layerInfo += '\0';
    }
    std::string section;
    Put32(section, static_cast<std::uint32_t>(layerInfo.size()));
    section += layerInfo;
    Put32(section, 0);  // global layer mask
    Put32(out, static_cast<std::uint32_t>(section.size()));
    out += section;

    Put16(out, 0);  // merged image, raw and blank
    out.append(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height), '\0');
    return out;
}

}  // namespace test
