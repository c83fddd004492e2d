#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

// An image read from a file: 8-bit RGBA, top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads a PNG (or any format the image library knows); nothing when it cannot.
std::optional<RgbaImage> ReadRgbaImage(const std::filesystem::path& path);
// Writes the image as a PNG, replacing the file; false when it cannot.
bool WriteRgbaPng(const RgbaImage& image, const std::filesystem::path& path);
// Writes a read-back frame (ARGB, top row first) as an opaque PNG; false when it cannot.
bool WriteFramePng(int width, int height, const std::vector<std::uint32_t>& argb, const std::filesystem::path& path);
// The bytes of a PNG of one colour (ARGB), for fixtures written as files.
std::string SolidPngBytes(int width, int height, std::uint32_t argb);

}  // namespace test
