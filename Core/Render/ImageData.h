#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Stream.h"
#include "Core/Base/WideString.h"

#include <cstdint>

namespace render {

class OpacityMask;

// Block compression of an image's pixel data.
enum : int {
    COMPRESSION_NONE = 0,
    COMPRESSION_DXT1 = 1,
    COMPRESSION_DXT3 = 2,
    COMPRESSION_DXT5 = 3,
};

// A decoded (or, for DDS, a described) image on its way into a texture. The source stream is not owned and
// must outlive the object.
class ImageData {
public:
    virtual ~ImageData() = default;

    // Reads what the image needs up front (its size at least); the extension is that of the file.
    virtual QVResultEnum Open(base::Stream& stream, const base::WString& extension) = 0;
    // Writes level 0 into rows pitch bytes apart (rows of 4 x 4 blocks for compressed data) and sets the mask,
    // which the caller has sized to the image.
    virtual QVResultEnum ReadPixels(uint32_t pitch, void* pixels, OpacityMask& mask) = 0;

    uint64_t ByteSize() const { return uint64_t(mWidth > 0 ? mWidth : 0) * uint64_t(mHeight > 0 ? mHeight : 0) * 4; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetMipLevels() const { return mMipLevels; }
    int GetCompression() const { return mCompression; }

protected:
    int mWidth = 0;
    int mHeight = 0;
    int mBytesPerPixel = 4;
    int mMipLevels = 1;
    int mCompression = COMPRESSION_NONE;
};

}  // namespace render
