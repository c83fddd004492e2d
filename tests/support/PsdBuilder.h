#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// One layer for BuildPsd. Pixels are 0xAARRGGBB, width x height, top row first.
struct PsdLayerSpec {
    std::string name;            // the stored (Pascal) name bytes
    std::u16string unicodeName;  // written as a Unicode name block when not empty
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t opacity = 255;
    int section = -1;  // section divider type (1 opens a group, 3 closes one) when not negative
    std::vector<std::uint32_t> argb;
    bool packBits = false;
    bool transparency = true;  // write the transparency channel
};

// A group as writers store it, bottom first: the closing divider, the layers, then the opening record.
std::vector<PsdLayerSpec> PsdGroup(const std::string& name, std::vector<PsdLayerSpec> inside);

// A layer filled with one colour.
PsdLayerSpec PsdSolidLayer(const std::string& name, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height, std::uint32_t argb);

// A version-1 RGB document of 8-bit channels with the given layers, bottom first, and a blank merged image.
std::string BuildPsd(std::int32_t width, std::int32_t height, const std::vector<PsdLayerSpec>& layers);

}  // namespace test
