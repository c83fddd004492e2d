#pragma once

#include "support/PngImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {

// The bytes of a PNG of one colour (0xAARRGGBB), for the pictures of a layout folder written to a test root.
inline std::string SolidPng(int width, int height, uint32_t argb) {
    TempDir scratch;
    RgbaImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                             static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)});
    }
    EXPECT_TRUE(WriteRgbaPng(image, scratch.Path() / "p.png"));
    return scratch.Read("p.png");
}

}  // namespace test
