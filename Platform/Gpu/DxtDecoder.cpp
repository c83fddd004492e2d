/*
 * Turns DXT-compressed texture levels into plain 32-bit ARGB pixels. A level is walked block by
 * block; each block yields 16 texels, its colours decoded first and its alpha then laid over them
 * for the formats that carry it apart. Blocks reaching past the right or bottom edge are clipped
 * when copied.
 */
#include "Platform/Gpu/DxtDecoder.h"

#include "Platform/Gpu/TextureLayout.h"

#include <algorithm>
#include <iterator>

namespace gpu {

namespace {

uint32_t ReadU16(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8;
}

struct Rgb {
    uint32_t r, g, b;
};

// The top bits are repeated in the low ones so that each channel fills 0 to 255: red 31 gives 248
// | 7 = 255, red 16 gives 128 | 4 = 132.
Rgb Expand565(uint32_t c) {
    const uint32_t r = (c >> 11) & 31;
    const uint32_t g = (c >> 5) & 63;
    const uint32_t b = c & 31;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

uint32_t Argb(uint32_t a, const Rgb& c) {
    return a << 24 | c.r << 16 | c.g << 8 | c.b;
}

// Division truncates; 255 and 0 mixed 2 to 1 give 170.
Rgb Mix(const Rgb& a, uint32_t wa, const Rgb& b, uint32_t wb) {
    const uint32_t sum = wa + wb;
    return {(a.r * wa + b.r * wb) / sum, (a.g * wa + b.g * wb) / sum, (a.b * wa + b.b * wb) / sum};
}

// The colour half of a block: two 5:6:5 endpoints, then 2-bit indices, one byte per row, low bits first.
void DecodeColors(const uint8_t* block, bool allowThreeColors, uint32_t (&texels)[16]) {
    const uint32_t c0 = ReadU16(block);
    const uint32_t c1 = ReadU16(block + 2);
    const Rgb e0 = Expand565(c0);
    const Rgb e1 = Expand565(c1);
    uint32_t palette[4];
    palette[0] = Argb(255, e0);
    palette[1] = Argb(255, e1);
    // The order of the raw 16-bit endpoints selects the palette: greater first gives four opaque
    // colours, otherwise three and transparent black. Formats with their own alpha pass false and
    // keep four either way.
    if (c0 > c1 || !allowThreeColors) {
        palette[2] = Argb(255, Mix(e0, 2, e1, 1));
        palette[3] = Argb(255, Mix(e0, 1, e1, 2));
    } else {
        palette[2] = Argb(255, Mix(e0, 1, e1, 1));
        palette[3] = 0;
    }
    for (int i = 0; i < 16; ++i) {
        // Texel 5 takes bits 2 and 3 of block[5].
        texels[i] = palette[(block[4 + i / 4] >> (2 * (i % 4))) & 3];
    }
}

void ReplaceAlpha(uint32_t (&texels)[16], const uint32_t (&alpha)[16]) {
    for (int i = 0; i < 16; ++i) {
        texels[i] = (texels[i] & 0x00FFFFFF) | alpha[i] << 24;
    }
}

// Explicit alpha: 4 bits per texel, low nibble first.
void DecodeExplicitAlpha(const uint8_t* block, uint32_t (&alpha)[16]) {
    for (int i = 0; i < 16; ++i) {
        // Multiplying by 17 spreads 0 to 15 over 0 to 255, as 15 * 17 = 255; texel 3 reads the
        // high nibble of block[1].
        alpha[i] = ((block[i / 2] >> (4 * (i % 2))) & 15) * 17;
    }
}

// Interpolated alpha: two endpoints, then 3-bit indices packed little-endian over six bytes.
void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t (&alpha)[16]) {
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint32_t palette[8] = {a0, a1};
    // Equal endpoints take the second branch. Endpoints 255 and 0 give 6 * 255 / 7 = 218 as the
    // first step; 0 and 255 give 255 / 5 = 51.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i) {
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (uint32_t i = 1; i < 5; ++i) {
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    // Joined into one word because an index may cross a byte: texel 5 uses bits 15 to 17.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) {
        bits |= uint64_t{block[2 + i]} << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        alpha[i] = palette[(bits >> (3 * i)) & 7];
    }
}

}  // namespace

void DecodeDxtBlock(TextureFormat format, const uint8_t* block, uint32_t (&texels)[16]) {
    uint32_t alpha[16];
    switch (format) {
        case TextureFormat::Dxt3:
            DecodeColors(block + 8, false, texels);
            DecodeExplicitAlpha(block, alpha);
            ReplaceAlpha(texels, alpha);
            return;
        case TextureFormat::Dxt5:
            DecodeColors(block + 8, false, texels);
            DecodeInterpolatedAlpha(block, alpha);
            ReplaceAlpha(texels, alpha);
            return;
        case TextureFormat::Dxt1:
            DecodeColors(block, true, texels);
            return;
        case TextureFormat::A8R8G8B8:  // not a block format
            std::fill(std::begin(texels), std::end(texels), 0u);
            return;
    }
}

bool DecodeDxtLevel(TextureFormat format, uint32_t width, uint32_t height, std::span<const uint8_t> blocks,
                    std::span<uint32_t> argb) {
    if (!IsDxt(format)) {
        return false;
    }
    const LevelLayout layout = LayoutOfLevel(width, height, format);
    // Both sizes are checked before anything is written, so a refusal leaves argb untouched.
    if (blocks.size() < layout.byteSize || argb.size() < uint64_t{width} * height) {
        return false;
    }
    const uint32_t blockBytes = DxtBlockBytes(format);
    uint32_t texels[16];
    for (uint32_t by = 0; by < layout.rows; ++by) {
        for (uint32_t bx = 0; bx < layout.pitch / blockBytes; ++bx) {
            DecodeDxtBlock(format, blocks.data() + by * layout.pitch + size_t{bx} * blockBytes, texels);
            // For width 5 the second block of a row writes only its first column, as 4 + 1 is not
            // below 5.
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x) {
                    argb[size_t{by * 4 + y} * width + bx * 4 + x] = texels[y * 4 + x];
                }
            }
        }
    }
    return true;
}

}  // namespace gpu
