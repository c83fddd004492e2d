/*
 * Loads 8-bit RGB PSD documents and turns their layers into ARGB pixels on request. Load walks the
 * sections in file order, checks that the merged picture is complete, and only then hands the
 * layer info to ReadLayers. That method reads the records, checks each channel it will use by a
 * dry run of DecodePlane, and keeps the channel bytes still packed. DecodeArgb later unpacks one
 * layer from those bytes, relying on the checks made at load. On a refusal the caller gets null
 * and, if it passed a string, the reason.
 */
#include "Platform/Psd/Document.h"

#include "Platform/Psd/ByteReader.h"
#include "Platform/Psd/LayerRecord.h"
#include "Platform/Psd/Limits.h"
#include "Platform/Psd/PackBits.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace psd {
namespace {

constexpr std::uint16_t kRaw = 0;
constexpr std::uint16_t kPackBits = 1;
constexpr std::uint16_t kRgbMode = 3;
// Version 1 lengths are 32-bit and documents stay below 2 GiB.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 31;

std::unique_ptr<Document> Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return nullptr;
}

// Red, green, blue and transparency go to planes 0 to 3; masks and extra channels are not read.
int PlaneSlot(std::int16_t channelId) {
    if (channelId >= 0 && channelId <= 2) {
        return channelId;
    }
    // Id -1 is transparency and takes plane 3; the returned -1 tells the caller to skip the
    // channel.
    return channelId == -1 ? 3 : -1;
}

// Decodes (or, with out null, checks) one channel plane of width x height bytes.
bool DecodePlane(std::span<const std::uint8_t> data, std::uint16_t compression, std::size_t width,
                 std::size_t height, std::uint8_t* out) {
    const std::size_t pixels = width * height;
    if (compression == kRaw) {
        // Extra bytes after the pixels are accepted; only too few are refused.
        if (data.size() < pixels) {
            return false;
        }
        if (out != nullptr && pixels != 0) {
            std::memcpy(out, data.data(), pixels);
        }
        return true;
    }
    // PackBits: a 16-bit byte count per row, then the rows.
    ByteReader counts(data);
    // Two readers over the same bytes: one walks the count table while the other starts behind it.
    // With 3 rows the counts fill bytes 0 to 5 and the first row starts at byte 6.
    ByteReader rows(data);
    rows.Skip(2 * height);
    for (std::size_t y = 0; y < height; ++y) {
        const auto row = rows.Take(counts.U16());
        // A missing count reads as 0 but needs no test of its own, because a table cut short has
        // already failed the rows reader.
        if (!rows.Ok() || !UnpackBitsRow(row, width, out != nullptr ? out + y * width : nullptr)) {
            return false;
        }
    }
    return true;
}

// The merged picture closes the document: a compression field, then every channel raw or PackBits-coded.
// It is not decoded, but it must all be there.
bool MergedImagePresent(ByteReader& reader, std::size_t channels, std::size_t width, std::size_t height) {
    // If this field is cut off it reads as 0, which is raw; the Ok() at the end still refuses the
    // document.
    const std::uint16_t compression = reader.U16();
    if (compression == kRaw) {
        reader.Skip(channels * width * height);
    } else if (compression == kPackBits) {
        std::size_t packed = 0;
        // The counts of all channels come before any packed row, so they are summed first and
        // skipped in one step: 3 channels of 2 rows have 6 counts in 12 bytes. The loop stops at a
        // failed read instead of running through the remaining rows.
        for (std::size_t row = 0; row < channels * height && reader.Ok(); ++row) {
            packed += reader.U16();
        }
        reader.Skip(packed);
    } else {
        return false;
    }
    return reader.Ok();
}

struct Header {
    std::size_t channels = 0;
    std::size_t width = 0;
    std::size_t height = 0;
};

// The fixed header. Empty when it is one this reader understands, else why not.
std::string ReadHeader(ByteReader& reader, Header& header) {
    if (!reader.TakeTag("8BPS")) {
        return "not a PSD document";
    }
    const std::uint16_t version = reader.U16();
    reader.Skip(6);
    header.channels = reader.U16();
    header.height = reader.U32();
    header.width = reader.U32();
    const std::uint16_t depth = reader.U16();
    const std::uint16_t mode = reader.U16();
    // Tested before the values, as a short header yields zeros and would otherwise be reported as
    // version 0.
    if (!reader.Ok()) {
        return "truncated header";
    }
    if (version != 1) {
        return "version " + std::to_string(version) + " not supported";
    }
    if (header.channels < 1 || header.channels > kMaxChannels) {
        return std::to_string(header.channels) + " channels";
    }
    if (header.width < 1 || header.width > kMaxSide || header.height < 1 || header.height > kMaxSide) {
        return "document size " + std::to_string(header.width) + "x" + std::to_string(header.height) +
               " out of range";
    }
    if (depth != 8) {
        return std::to_string(depth) + " bits per channel not supported";
    }
    if (mode != kRgbMode) {
        return "colour mode " + std::to_string(mode) + " not supported";
    }
    return {};
}

}  // namespace

std::unique_ptr<Document> Document::Load(std::span<const std::uint8_t> bytes, std::string* error) {
    ByteReader reader(bytes);
    Header header;
    if (std::string refused = ReadHeader(reader, header); !refused.empty()) {
        return Fail(error, std::move(refused));
    }
    // A length beyond the end fails the reader, and every later read then gives 0, so one Ok()
    // after the three sections covers them all.
    reader.Skip(reader.U32());  // colour mode data
    reader.Skip(reader.U32());  // image resources
    ByteReader layerAndMask = reader.Section(reader.U32());
    if (!reader.Ok()) {
        return Fail(error, "colour mode data, image resources or layer section run past the end");
    }
    if (!MergedImagePresent(reader, header.channels, header.width, header.height)) {
        return Fail(error, "merged image missing or truncated");
    }
    std::unique_ptr<Document> document(new Document);
    document->mWidth = static_cast<std::int32_t>(header.width);
    document->mHeight = static_cast<std::int32_t>(header.height);
    if (layerAndMask.Remaining() == 0) {
        return document;  // a flat document: no layers
    }
    // Anything in the section after the layer info is left unread.
    const auto layerInfo = layerAndMask.Take(layerAndMask.U32());
    if (!layerAndMask.Ok()) {
        return Fail(error, "layer info runs past its section");
    }
    std::string reason;
    if (!document->ReadLayers(layerInfo, reason)) {
        return Fail(error, std::move(reason));
    }
    return document;
}

std::unique_ptr<Document> Document::LoadFile(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return Fail(error, "cannot open " + path);
    }
    // Opened at its end, the file gives its size as the position. A failed tellg returns -1, which
    // the cast makes huge, so the limit below refuses it.
    const auto size = static_cast<std::uintmax_t>(file.tellg());
    if (size > kMaxFileSize) {
        return Fail(error, path + " is too large");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return Fail(error, "cannot read " + path);
    }
    return Load(bytes, error);
}

// Works in two passes, since a layer's channel lengths stand in its record while the data comes
// after all records. On failure mLayers may be partly filled; Load then discards the document.
bool Document::ReadLayers(std::span<const std::uint8_t> layerInfo, std::string& error) {
    ByteReader reader(layerInfo);
    // A negative count says the first alpha channel holds the merged transparency; the layers are the same.
    const int count = std::abs(static_cast<int>(reader.I16()));
    if (!reader.Ok()) {
        error = "truncated layer info";
        return false;
    }
    std::vector<LayerRecord> records;
    for (int i = 0; i < count; ++i) {
        auto record = ReadLayerRecord(reader, error);
        if (!record) {
            error = "layer " + std::to_string(i) + ": " + error;
            return false;
        }
        records.push_back(std::move(*record));
    }

    // The channel data follows the records: every layer's channels in record order.
    const auto data = reader.Take(reader.Remaining());
    // Runs on across all layers and never exceeds data.size(), which keeps the subtraction in the
    // length check from wrapping.
    std::size_t offset = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        StoredLayer stored{records[i].layer, {}};
        const std::size_t width = static_cast<std::size_t>(stored.layer.width);
        const std::size_t height = static_cast<std::size_t>(stored.layer.height);
        const std::string where = "layer " + std::to_string(i) + ": ";
        for (const ChannelEntry& channel : records[i].channels) {
            if (channel.length > data.size() - offset) {
                error = where + "channel data runs past the layer section";
                return false;
            }
            const std::size_t start = offset;
            // Advances before the channel is judged, so a skipped mask still moves the next one
            // along. Lengths 10, 6 and 12 start at 0, 10 and 16.
            offset += channel.length;
            const int slot = PlaneSlot(channel.id);
            if (slot < 0) {
                continue;
            }
            Plane& plane = stored.planes[static_cast<std::size_t>(slot)];
            if (plane.present) {
                error = where + "channel " + std::to_string(channel.id) + " listed twice";
                return false;
            }
            plane.present = true;
            // The length includes the two-byte compression field. A channel of length 102 at 40
            // has its data at offset 42 with size 100, enough for 10x10 raw pixels.
            if (channel.length >= 2) {
                plane.compression = static_cast<std::uint16_t>(data[start] << 8 | data[start + 1]);
                plane.offset = start + 2;
                plane.size = channel.length - 2;
            } else if (width * height != 0) {
                // only an empty layer may store its channels without even the compression field
                error = where + "channel " + std::to_string(channel.id) + " has no data";
                return false;
            }
            if (plane.compression != kRaw && plane.compression != kPackBits) {
                error = where + "compression " + std::to_string(plane.compression) + " not supported";
                return false;
            }
            // Null output makes this a check only, so damaged data is refused here and not when
            // the layer is drawn.
            if (!DecodePlane(data.subspan(plane.offset, plane.size), plane.compression, width, height, nullptr)) {
                error = where + "channel " + std::to_string(channel.id) + " data does not fill the layer";
                return false;
            }
        }
        mLayers.push_back(stored);
    }
    // Keeps every byte up to the last channel, skipped ones included, so the plane offsets hold
    // unchanged in the copy; trailing bytes are dropped.
    mChannelData.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

// The index is not checked and must be below the number of layers. A layer with no pixels gives an
// empty vector.
std::vector<std::uint32_t> Document::DecodeArgb(std::size_t index) const {
    const StoredLayer& stored = mLayers[index];
    const std::size_t width = static_cast<std::size_t>(stored.layer.width);
    const std::size_t height = static_cast<std::size_t>(stored.layer.height);
    const std::size_t pixels = width * height;
    std::array<std::vector<std::uint8_t>, 4> planes;
    for (std::size_t p = 0; p < planes.size(); ++p) {
        const Plane& plane = stored.planes[p];
        // Fills in for channels the layer lacks: colours become 0 and transparency 255, which is
        // opaque.
        planes[p].assign(pixels, p == 3 ? 255 : 0);
        if (plane.present) {
            const std::span<const std::uint8_t> data(mChannelData.data() + plane.offset, plane.size);
            DecodePlane(data, plane.compression, width, height, planes[p].data());  // checked when loaded
        }
    }
    std::vector<std::uint32_t> argb(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        // Alpha goes in the top byte and blue in the lowest: alpha 255, red 18, green 52 and blue
        // 86 give 0xFF123456. Widening first keeps the shift by 24 out of the sign bit of an int.
        argb[i] = std::uint32_t{planes[3][i]} << 24 | std::uint32_t{planes[0][i]} << 16 |
                  std::uint32_t{planes[1][i]} << 8 | planes[2][i];
    }
    return argb;
}

}  // namespace psd
