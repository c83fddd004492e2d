#pragma once

#include "Platform/Psd/Layer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace psd {

// A layered document: version 1, 8 bits per channel, RGB with or without alpha, channels raw or
// run-length (PackBits) coded. Loading checks every length, count and run against the bytes present, so
// a document that loads always decodes; pixels are decoded only when asked for.
class Document {
public:
    // The document in bytes, or null with the reason in error (when given).
    static std::unique_ptr<Document> Load(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // The same for a file named by a UTF-8 path.
    static std::unique_ptr<Document> LoadFile(const std::string& path, std::string* error = nullptr);

    std::int32_t Width() const { return mWidth; }
    std::int32_t Height() const { return mHeight; }

    // Layer records bottom first, as stored.
    std::size_t LayerCount() const { return mLayers.size(); }
    const Layer& GetLayer(std::size_t index) const { return mLayers[index].layer; }

    // The layer's pixels as 0xAARRGGBB values, width x height, top row first. A missing colour channel reads
    // as 0, a missing transparency channel as opaque; the layer's opacity is not applied.
    std::vector<std::uint32_t> DecodeArgb(std::size_t index) const;

private:
    // A channel plane: its compression and where its bytes lie in mChannelData.
    struct Plane {
        bool present = false;
        std::uint16_t compression = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct StoredLayer {
        Layer layer;
        std::array<Plane, 4> planes;  // red, green, blue, transparency
    };

    Document() = default;
    bool ReadLayers(std::span<const std::uint8_t> layerInfo, std::string& error);

    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    std::vector<StoredLayer> mLayers;
    std::vector<std::uint8_t> mChannelData;  // the channel data of every layer, as stored
};

}  // namespace psd
