/*
 * Reads a DDS image in two steps. Open checks the header, works out size and compression and
 * leaves the stream at the first byte of pixel data; ReadPixels then copies level 0 from there and
 * derives the opacity mask from the copied alpha. RowBytes and Rows describe the stored layout for
 * both steps, so the size check and the copy agree.
 */
#include "Core/Render/ImageDataDDS.h"

#include "Core/Base/Log.h"
#include "Core/Render/OpacityMask.h"
#include "Platform/Gpu/DxtDecoder.h"
#include "Platform/Gpu/TextureLayout.h"

#include <cstring>

namespace render {

namespace {

// Counted without the 4 magic bytes, so the header offsets in Open start after them.
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kFourCCFlag = 0x4;
constexpr uint8_t kVisibleAlpha = 10;  // visible above this
// Larger than any device takes; the texture's own check against the device follows.
constexpr uint32_t kMaxSide = 1u << 15;

// Assembles the value byte by byte, lowest first, whatever the byte order or alignment of the
// host.
uint32_t ReadU32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

constexpr uint32_t FourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

// Anything other than DXT1 and DXT3 comes out as DXT5, so uncompressed images must be handled
// before this is called.
gpu::TextureFormat BlockFormat(int compression) {
    return compression == COMPRESSION_DXT1   ? gpu::TextureFormat::Dxt1
           : compression == COMPRESSION_DXT3 ? gpu::TextureFormat::Dxt3
                                             : gpu::TextureFormat::Dxt5;
}

}  // namespace

// A partly filled block still takes its full bytes: a width of 10 needs 3 blocks, which is 24
// bytes in DXT1 and 48 in DXT3 or DXT5.
uint64_t ImageDataDDS::RowBytes() const {
    if (mCompression == COMPRESSION_NONE) {
        return uint64_t(mWidth) * 4;
    }
    return (uint64_t(mWidth) + 3) / 4 * (mCompression == COMPRESSION_DXT1 ? 8 : 16);
}

uint64_t ImageDataDDS::Rows() const {
    return mCompression == COMPRESSION_NONE ? uint64_t(mHeight) : (uint64_t(mHeight) + 3) / 4;
}

QVResultEnum ImageDataDDS::Open(base::Stream& stream, const base::WString&) {
    mStream = &stream;
    // The size stays 0 until the header is accepted, which makes ReadPixels refuse after a failed
    // Open.
    mWidth = mHeight = 0;
    uint8_t magic[4];
    uint8_t header[kHeaderSize];
    if (stream.Read(magic, 4) != 4 || std::memcmp(magic, "DDS ", 4) != 0 ||
        stream.Read(header, kHeaderSize) != kHeaderSize) {
        return QV_FAIL;
    }
    const uint32_t height = ReadU32(header + 8);
    const uint32_t width = ReadU32(header + 12);
    const uint32_t mips = ReadU32(header + 24);
    const uint32_t formatFlags = ReadU32(header + 76);
    const uint32_t fourCC = ReadU32(header + 80);
    const uint32_t bitCount = ReadU32(header + 84);
    if ((formatFlags & kFourCCFlag) == 0) {
        if (bitCount != 32) {
            QV_LOG(u"DDS: %d bits per pixel are not read\n", bitCount);
            return QV_FAIL;
        }
        mCompression = COMPRESSION_NONE;
    } else if (fourCC == FourCC("DXT1")) {
        mCompression = COMPRESSION_DXT1;
    } else if (fourCC == FourCC("DXT3")) {
        mCompression = COMPRESSION_DXT3;
    } else if (fourCC == FourCC("DXT5")) {
        mCompression = COMPRESSION_DXT5;
    } else {
        QV_LOG(u"DDS: the pixel format is not DXT1, DXT3, DXT5 or 32-bit\n");
        return QV_FAIL;
    }
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        QV_LOG(u"DDS: a size of %u x %u is refused\n", width, height);
        return QV_FAIL;
    }
    mWidth = static_cast<int>(width);
    mHeight = static_cast<int>(height);
    // A count of 0 in the header means that only the base level exists.
    mMipLevels = mips == 0 ? 1 : static_cast<int>(mips);
    mBytesPerPixel = 4;
    mDataSize = base::GetRemaining(stream);
    // Only level 0 has to fit. The side limit keeps the product at 2^32 at most, well within 64
    // bits.
    if (RowBytes() * Rows() > mDataSize) {
        QV_LOG(u"DDS: %u x %u needs more pixel data than the file holds\n", width, height);
        mWidth = mHeight = 0;
        return QV_FAIL;
    }
    return QV_OK;
}

// Reads on from the stream's current position, so it is meant to run once after each Open. The
// mask is made from the pixels just written, so that memory must be readable too. Bits are only
// set, never cleared, so the mask has to start clear.
QVResultEnum ImageDataDDS::ReadPixels(uint32_t pitch, void* pixels, OpacityMask& mask) {
    if (mStream == nullptr || mWidth <= 0 || pitch < RowBytes()) {
        return QV_FAIL;
    }
    const auto rowBytes = static_cast<base::u32>(RowBytes());
    const uint64_t rows = Rows();
    auto* destination = static_cast<uint8_t*>(pixels);
    for (uint64_t row = 0; row < rows; ++row) {
        // The file's rows are tightly packed while the destination's are pitch bytes apart; any
        // padding is left unwritten.
        if (mStream->Read(destination + row * pitch, rowBytes) != rowBytes) {
            return QV_FAIL;
        }
    }
    if (mCompression == COMPRESSION_NONE) {
        for (int y = 0; y < mHeight; ++y) {
            const uint8_t* texel = destination + size_t{pitch} * static_cast<size_t>(y);
            for (int x = 0; x < mWidth; ++x, texel += 4) {
                if (texel[3] > kVisibleAlpha) {
                    mask.Set(x, y);
                }
            }
        }
        return QV_OK;
    }
    const gpu::TextureFormat format = BlockFormat(mCompression);
    const uint32_t blockBytes = gpu::DxtBlockBytes(format);
    for (uint64_t blockRow = 0; blockRow < rows; ++blockRow) {
        const uint8_t* block = destination + blockRow * pitch;
        // For compressed data one step of pitch covers four pixel rows, so the walk goes block by
        // block.
        for (int bx = 0; bx * 4 < mWidth; ++bx, block += blockBytes) {
            uint32_t texels[16];
            gpu::DecodeDxtBlock(format, block, texels);
            for (int i = 0; i < 16; ++i) {
                // Texels run row by row within a block: i = 6 is column 2 of row 1.
                const int x = bx * 4 + i % 4;
                const int y = static_cast<int>(blockRow) * 4 + i / 4;
                // Edge blocks reach past the image: at a width of 10 the third block covers
                // columns 8 to 11, and 10 and 11 are skipped. Alpha is the top byte of a decoded
                // texel.
                if (x < mWidth && y < mHeight && (texels[i] >> 24) > kVisibleAlpha) {
                    mask.Set(x, y);
                }
            }
        }
    }
    return QV_OK;
}

}  // namespace render
