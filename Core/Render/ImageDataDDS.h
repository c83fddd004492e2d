#pragma once

#include "Core/Render/ImageData.h"

#include <cstdint>

namespace render {

// A DDS file read by our own reader: 32-bit ARGB or DXT1, DXT3 or DXT5 blocks, copied into the texture as
// stored. Every size is checked against the bytes present before anything is allocated.
class ImageDataDDS : public ImageData {
public:
    // The header: magic "DDS ", sizes, levels and the pixel format.
    QVResultEnum Open(base::Stream& stream, const base::WString& extension) override;
    // Level 0, rows pitch bytes apart; visible where the (decoded) alpha > 10.
    QVResultEnum ReadPixels(uint32_t pitch, void* pixels, OpacityMask& mask) override;

private:
    // Bytes of one row of level 0 (a row of 4 x 4 blocks when compressed), and the number of such rows.
    uint64_t RowBytes() const;
    uint64_t Rows() const;

    base::Stream* mStream = nullptr;
    uint64_t mDataSize = 0;  // the stream's bytes after the header
};

}  // namespace render
