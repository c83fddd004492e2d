#include "Core/Render/Image.h"

#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"

#include <utility>

namespace render {

Image::Image(std::unique_ptr<Texture> texture)
    : mTexture(texture.release()),
      mOwnsTexture(mTexture != nullptr),
      mWidth(mTexture != nullptr ? mTexture->GetWidth() : 0),
      mHeight(mTexture != nullptr ? mTexture->GetHeight() : 0) {}

Image::Image(const Image& other) {
    CopyFrom(other);
}

Image::Image(Image&& other) noexcept {
    *this = std::move(other);
}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        Release();
        CopyFrom(other);
    }
    return *this;
}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        Release();
        CopyFrom(other);
        mResource = std::move(other.mResource);
        mOwnsTexture = std::exchange(other.mOwnsTexture, false);
        other.mTexture = nullptr;
    }
    return *this;
}

Image::~Image() {
    Release();
}

void Image::CopyFrom(const Image& other) {
    mResource = other.mResource;
    mTexture = other.mTexture;
    mOwnsTexture = false;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mAtlasOffsetX = other.mAtlasOffsetX;
    mAtlasOffsetY = other.mAtlasOffsetY;
    mAtlasScaleX = other.mAtlasScaleX;
    mAtlasScaleY = other.mAtlasScaleY;
}

void Image::Release() {
    if (mOwnsTexture) {
        delete mTexture;
    }
    mResource.Release();
    mTexture = nullptr;
    mOwnsTexture = false;
}

bool Image::HitTestPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mTexture == nullptr) {
        return false;
    }
    if (!mResource) {
        return mTexture->HitTest(x, y);
    }
    return mTexture->HitTest(
        static_cast<int>(mAtlasScaleX * static_cast<float>(x) + static_cast<float>(mAtlasOffsetX) + 0.5f),
        static_cast<int>(mAtlasScaleY * static_cast<float>(y) + static_cast<float>(mAtlasOffsetY) + 0.5f));
}

QVResultEnum Image::MapAtlasUV(void*, uint32_t, uint32_t, const VertexFormat&) const {
    return QV_OK;
}

}  // namespace render
