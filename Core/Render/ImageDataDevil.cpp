/*
 * Turns a BMP, GIF, JPEG, PNG or TGA stream into ARGB rows by way of one DevIL image. Open reads
 * the rest of the stream, lets DevIL decode it to RGBA and keeps a pointer into DevIL's pixels;
 * ReadPixels then converts them, fills the opacity mask and frees the image. The pixels can
 * therefore be read once per Open, and a second ReadPixels fails. DevIL works on its currently
 * bound image, so nothing else may use DevIL while Open runs.
 */
#include "Core/Render/ImageDataDevil.h"

#include "Core/Render/OpacityMask.h"

#include <IL/il.h>

#include <memory>

namespace render {

namespace {

constexpr uint8_t kVisibleAlpha = 50;

ILenum TypeOfExtension(const base::WString& extension) {
    const struct {
        const char16_t* extension;
        ILenum type;
    } types[] = {
        {u".bmp", IL_BMP}, {u".dds", IL_DDS}, {u".gif", IL_GIF},
        {u".jpg", IL_JPG}, {u".png", IL_PNG}, {u".tga", IL_TGA},
    };
    for (const auto& entry : types) {
        if (extension == entry.extension) {
            return entry.type;
        }
    }
    return IL_TYPE_UNKNOWN;
}

// ilGetError takes one error off DevIL's stack per call, so the loop empties the stack as well as
// reporting it.
bool NoError() {
    bool none = true;
    while (ilGetError() != IL_NO_ERROR) {
        none = false;
    }
    return none;
}

}  // namespace

ImageDataDevil::~ImageDataDevil() {
    DeleteImage();
}

void ImageDataDevil::DeleteImage() {
    if (mImageName != 0) {
        ilDeleteImages(1, &mImageName);
        mImageName = 0;
    }
    // The pointer leads into the image just deleted; null is also how ReadPixels knows that there
    // is nothing to read.
    mData = nullptr;
}

QVResultEnum ImageDataDevil::Open(base::Stream& stream, const base::WString& extension) {
    DeleteImage();
    // Errors left by an earlier image are dropped here, or the checks below would blame this one
    // for them.
    NoError();
    const base::u32 size = base::GetRemaining(stream);
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(size != 0 ? size : 1);
    if (size == 0 || stream.Read(bytes.get(), size) != size) {
        return QV_FAIL;
    }
    ilGenImages(1, &mImageName);
    ilBindImage(mImageName);
    if (ilLoadL(TypeOfExtension(extension), bytes.get(), size) != IL_TRUE ||
        ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) != IL_TRUE || !NoError()) {
        DeleteImage();
        return QV_FAIL;
    }
    // The queries describe the bound image after conversion, so they have to follow
    // ilConvertImage.
    mWidth = ilGetInteger(IL_IMAGE_WIDTH);
    mHeight = ilGetInteger(IL_IMAGE_HEIGHT);
    mBytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    mBottomUp = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
    mData = ilGetData();
    // ReadPixels reads at least three bytes per pixel, so fewer are refused here.
    if (mData == nullptr || mWidth <= 0 || mHeight <= 0 || mBytesPerPixel < 3 || !NoError()) {
        DeleteImage();
        mWidth = mHeight = 0;
        return QV_FAIL;
    }
    return QV_OK;
}

QVResultEnum ImageDataDevil::ReadPixels(uint32_t pitch, void* pixels, OpacityMask& mask) {
    if (mData == nullptr) {
        return QV_FAIL;
    }
    const auto width = static_cast<size_t>(mWidth);
    const auto bytesPerPixel = static_cast<size_t>(mBytesPerPixel);
    for (int y = 0; y < mHeight; ++y) {
        // With 4 rows stored bottom-up, target row 0 comes from source row 3 and row 3 from source
        // row 0.
        const int sourceRow = mBottomUp ? mHeight - 1 - y : y;
        const uint8_t* source = mData + static_cast<size_t>(sourceRow) * width * bytesPerPixel;
        auto* destination =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t{pitch} * static_cast<size_t>(y));
        for (size_t x = 0; x < width; ++x, source += bytesPerPixel) {
            const uint8_t alpha = bytesPerPixel == 4 ? source[3] : 255;
            // DevIL's byte order is R, G, B, A: the bytes 11 22 33 80 (hex) become 0x80112233.
            destination[x] = uint32_t{alpha} << 24 | uint32_t{source[0]} << 16 | uint32_t{source[1]} << 8 | source[2];
            if (alpha >= kVisibleAlpha) {
                mask.Set(static_cast<int>(x), y);
            }
        }
    }
    DeleteImage();
    return QV_OK;
}

}  // namespace render
