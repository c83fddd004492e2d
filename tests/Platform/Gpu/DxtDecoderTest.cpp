/*
 * Checks the DXT decoder against reference files and hand-built blocks, then checks that the
 * device draws compressed textures with the same texels. The helpers load a DDS file's blocks and
 * turn the matching raw RGBA file into ARGB values, the form the decoder and the pixel readback
 * both use. One fixture table feeds both the decoder test and the drawing test. The hand-built
 * blocks cover the modes that the order of a block's endpoints selects, and a separate test covers
 * refused sizes and images that end inside a block.
 */
#include "GpuTestSupport.h"

#include "Platform/Gpu/DxtDecoder.h"
#include "Platform/Gpu/TextureLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace gputest {

namespace {

using gpu::TextureFormat;

// A file that can't be opened records a failure but does not stop the test; the result is then an
// empty vector, which callers must be able to handle.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(std::string(QV_FIXTURES) + "/dds/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Copies the bytes instead of casting the pointer, so the offset need not be aligned. The value is
// taken in the host's byte order, which has to be little-endian to match DDS. The caller makes
// sure that four bytes follow the offset.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Raw RGBA bytes as ARGB values.
std::vector<uint32_t> ArgbOfRgba(const std::vector<uint8_t>& rgba) {
    // Bytes 11 22 33 FF become 0xFF112233. The loop condition drops an incomplete pixel at the
    // end, and each byte shifted is widened to unsigned first so that an alpha of 0x80 or more
    // doesn't overflow a signed int.
    std::vector<uint32_t> argb;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        argb.push_back(uint32_t{rgba[i + 3]} << 24 | uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 |
                       rgba[i + 2]);
    }
    return argb;
}

struct DdsFile {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> blocks;
};

// The fixtures' header: "DDS ", then height at 12, width at 16 and the four-character code at 84.
DdsFile ReadDds(const std::string& name, const char* fourCc) {
    const std::vector<uint8_t> bytes = ReadFixture(name);
    DdsFile dds;
    // The size is tested first, which keeps the reads at offsets 0 and 84 inside the vector. 128
    // bytes are the 4 of the magic plus the 124 of the header. On a mismatch the result stays 0 by
    // 0, so the callers' next assertion stops them.
    if (bytes.size() < 128 || std::memcmp(bytes.data(), "DDS ", 4) != 0 || std::memcmp(&bytes[84], fourCc, 4) != 0) {
        ADD_FAILURE() << name << " is not a " << fourCc << " file";
        return dds;
    }
    dds.height = ReadU32(bytes, 12);
    dds.width = ReadU32(bytes, 16);
    dds.blocks.assign(bytes.begin() + 128, bytes.end());
    return dds;
}

// The name selects both the .dds file and the .rgba file holding its expected texels; the
// four-character code must match the one in the header.
const struct {
    TextureFormat format;
    const char* name;
    const char* fourCc;
} kFixtures[] = {
    {TextureFormat::Dxt1, "dxt1", "DXT1"},
    {TextureFormat::Dxt3, "dxt3", "DXT3"},
    {TextureFormat::Dxt5, "dxt5", "DXT5"},
};

TEST(DxtDecoderTest, DecodesImageMagickFilesAsImageMagickDoes) {
    const std::vector<uint32_t> source = ArgbOfRgba(ReadFixture("source.rgba"));
    for (const auto& f : kFixtures) {
        const DdsFile dds = ReadDds(std::string(f.name) + ".dds", f.fourCc);
        ASSERT_EQ(dds.width, 16u);
        ASSERT_EQ(dds.height, 8u);
        std::vector<uint32_t> decoded(16 * 8);
        ASSERT_TRUE(gpu::DecodeDxtLevel(f.format, dds.width, dds.height, dds.blocks, decoded)) << f.name;
        EXPECT_EQ(decoded, ArgbOfRgba(ReadFixture(std::string(f.name) + ".rgba"))) << f.name;
        if (f.format == TextureFormat::Dxt1) {
            continue;  // one bit of alpha
        }
        // One alpha per block, a multiple of 17: exact in both formats.
        for (size_t i = 0; i < source.size(); ++i) {
            // Only alpha is compared with the source, since colour compression loses detail. An
            // alpha such as 85 is 5 * 17, which DXT3 stores as nibble 5 and DXT5 as an endpoint,
            // so both give 85 back.
            EXPECT_EQ(decoded[i] >> 24, source[i] >> 24) << f.name << " at " << i % 16 << ", " << i / 16;
        }
    }
}

TEST(DxtDecoderTest, DecodesEveryBlockMode) {
    // Endpoints blue (0x001F) and red (0xF800); indices 0, 1, 2, 3 along each row.
    const uint8_t blueThenRed[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4};
    // The same endpoints swapped. In DXT1 a first endpoint greater than the second selects four
    // colours; otherwise index 2 is the midpoint and index 3 is transparent. Each 0xE4 is 11 10 01
    // 00 in binary, read from the low bits up as indices 0, 1, 2, 3.
    const uint8_t redThenBlue[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    uint8_t dxt3[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};  // alpha nibbles 0..15
    std::memcpy(dxt3 + 8, blueThenRed, 8);
    // DXT5 alpha indices 0..7 twice: 3 bits each, little-endian over six bytes.
    uint64_t alphaBits = 0;
    // The last index is shifted by 45 and ends at bit 47, which fills the six bytes exactly; the
    // counter is 64 bits wide so that the shift doesn't overflow.
    for (uint64_t i = 0; i < 16; ++i) {
        alphaBits |= (i % 8) << (3 * i);
    }
    // Bytes 0 and 1 are the alpha endpoints. 200 before 100 gives eight interpolated alphas: index
    // 2 is (6 * 200 + 100) / 7 = 185, or 0xB9. 100 before 200 gives six: index 2 is (4 * 100 +
    // 200) / 5 = 120, or 0x78.
    uint8_t eightAlpha[16] = {200, 100};
    uint8_t sixAlpha[16] = {100, 200};
    for (int i = 0; i < 6; ++i) {
        eightAlpha[2 + i] = sixAlpha[2 + i] = static_cast<uint8_t>(alphaBits >> (8 * i));
    }
    std::memcpy(eightAlpha + 8, redThenBlue, 8);
    std::memcpy(sixAlpha + 8, redThenBlue, 8);

    const struct {
        const char* what;
        TextureFormat format;
        const uint8_t* block;
        uint32_t texel[4];  // texels 0..3: indices 0..3 of the colours, alpha by position
    } cases[] = {
        {"DXT1 four colours", TextureFormat::Dxt1, redThenBlue, {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        {"DXT1 three colours", TextureFormat::Dxt1, blueThenRed, {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}},
        {"DXT3 always four colours", TextureFormat::Dxt3, dxt3, {0x000000FF, 0x11FF0000, 0x225500AA, 0x33AA0055}},
        {"DXT5 eight alphas", TextureFormat::Dxt5, eightAlpha, {0xC8FF0000, 0x640000FF, 0xB9AA0055, 0xAB5500AA}},
        {"DXT5 six alphas", TextureFormat::Dxt5, sixAlpha, {0x64FF0000, 0xC80000FF, 0x78AA0055, 0x8C5500AA}},
    };
    for (const auto& c : cases) {
        uint32_t texels[16];
        gpu::DecodeDxtBlock(c.format, c.block, texels);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(texels[i], c.texel[i]) << c.what << ", texel " << i;
        }
    }
    uint32_t texels[16];
    gpu::DecodeDxtBlock(TextureFormat::Dxt5, sixAlpha, texels);
    // The table above stops at texel 3. Texels 6 and 7 carry alpha indices 6 and 7, which in the
    // six-alpha mode are the constants 0 and 255.
    EXPECT_EQ(texels[6] >> 24, 0u);
    EXPECT_EQ(texels[7] >> 24, 255u);
}

TEST(DxtDecoderTest, ChecksSizesAndDecodesPartialBlocks) {
    // 5 by 3 texels round up to 2 by 1 blocks of 8 bytes, so the pitch counts a row of blocks,
    // here 16 bytes. 8 by 8 in DXT5 is 2 by 2 blocks of 16 bytes.
    EXPECT_EQ(gpu::LayoutOfLevel(5, 3, TextureFormat::Dxt1).pitch, 16u);
    EXPECT_EQ(gpu::LayoutOfLevel(5, 3, TextureFormat::Dxt1).byteSize, 16u);
    EXPECT_EQ(gpu::LayoutOfLevel(8, 8, TextureFormat::Dxt5).byteSize, 64u);
    std::vector<uint8_t> blocks(16, 0xFF);
    std::vector<uint32_t> argb(5 * 3, 0x12345678);
    EXPECT_FALSE(gpu::DecodeDxtLevel(TextureFormat::Dxt1, 5, 3, std::span(blocks).first(15), argb));
    EXPECT_EQ(argb[0], 0x12345678u) << "nothing written";
    EXPECT_FALSE(gpu::DecodeDxtLevel(TextureFormat::Dxt1, 5, 3, blocks, std::span(argb).first(14)));
    // Rounding up or multiplying these sizes in 32 bits would wrap round to something small, so
    // the check has to hold for such values too.
    EXPECT_FALSE(gpu::DecodeDxtLevel(TextureFormat::Dxt1, 0xFFFFFFFF, 0xFFFFFFFF, blocks, argb)) << "a header's size";
    ASSERT_TRUE(gpu::DecodeDxtLevel(TextureFormat::Dxt1, 5, 3, blocks, argb));
    // Texel 14 is the last one, at column 4 of row 2. It comes from the second block, of which
    // only the first column lies inside the image.
    EXPECT_EQ(argb[14], 0u) << "endpoints equal: three-colour mode, index 3 transparent";
}

TEST_F(GlDeviceTest, DxtTexturesDrawTheirDecodedTexels) {
    auto program = TexturedProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    auto quad = VertexBufferOf(*mDevice, TexturedQuad(4, 2, 20, 10));
    for (const auto& f : kFixtures) {
        const DdsFile dds = ReadDds(std::string(f.name) + ".dds", f.fourCc);
        auto texture = mDevice->CreateTexture(dds.width, dds.height, 1, f.format, gpu::TextureUsage::Managed);
        ASSERT_NE(texture, nullptr);
        gpu::LockedRect locked;
        ASSERT_TRUE(texture->Lock(&locked));
        // The locked rows are rows of blocks: DXT1 at 16 by 8 has 2 rows of 4 * 8 = 32 bytes, 64
        // in all. Equal sizes mean there is no padding between rows, so one copy fills the level.
        ASSERT_EQ(uint64_t{locked.pitch} * locked.rows, dds.blocks.size());
        std::memcpy(locked.bits, dds.blocks.data(), dds.blocks.size());
        ASSERT_TRUE(texture->Unlock());
        mDevice->SetTexture(0, texture.get());
        ASSERT_TRUE(DrawTriangles(*mDevice, *program, gpu::VertexLayout::Vertex2D, *quad, sizeof(Vertex2D), 0, 2));

        const std::vector<uint32_t> expected = ArgbOfRgba(ReadFixture(std::string(f.name) + ".rgba"));
        const std::vector<uint32_t> pixels = BackBuffer();
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                // The quad is 16 by 8 pixels with its corner at (4, 2), so each texel covers one
                // pixel. Alpha is compared as well, so the draw must store it unchanged.
                EXPECT_EQ(Pixel(pixels, 4 + x, 2 + y), expected[y * 16 + x]) << f.name << " at " << x << ", " << y;
            }
        }
    }
}

}  // namespace

}  // namespace gputest
