/*
 * Manages what an image draws from and translates its coordinates to the texture behind it. The
 * texture comes either from a counted resource or from a shared texture of the image's own, and
 * mTexture is a plain pointer beside whichever holder is in use. SetTexture derives the atlas
 * offset, scale and part that HitTestPixel and MapAtlasUV later rely on.
 */
#include "Core/Render/Image.h"

#include "Core/Render/ResourceTexture.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"

#include <cstring>
#include <utility>

namespace render {

// The parameter is empty once moved from, so the pointer and size are read from the members, which
// depends on mOwnTexture being declared before mTexture.
Image::Image(std::unique_ptr<Texture> texture)
    : mOwnTexture(std::move(texture)),
      mTexture(mOwnTexture.get()),
      mWidth(mTexture != nullptr ? mTexture->GetWidth() : 0),
      mHeight(mTexture != nullptr ? mTexture->GetHeight() : 0) {}

Image::Image(const Image& other)
    : mResource(other.mResource),
      mOwnTexture(other.mOwnTexture),
      mTexture(other.mTexture),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mAtlasOffsetX(other.mAtlasOffsetX),
      mAtlasOffsetY(other.mAtlasOffsetY),
      mAtlasScaleX(other.mAtlasScaleX),
      mAtlasScaleY(other.mAtlasScaleY),
      mInAtlas(other.mInAtlas),
      mAtlasPart(other.mAtlasPart) {}

// Moving a plain pointer would leave it set, so it is exchanged for null to make the other image
// report itself empty.
Image::Image(Image&& other) noexcept
    : mResource(std::move(other.mResource)),
      mOwnTexture(std::move(other.mOwnTexture)),
      mTexture(std::exchange(other.mTexture, nullptr)),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mAtlasOffsetX(other.mAtlasOffsetX),
      mAtlasOffsetY(other.mAtlasOffsetY),
      mAtlasScaleX(other.mAtlasScaleX),
      mAtlasScaleY(other.mAtlasScaleY),
      mInAtlas(other.mInAtlas),
      mAtlasPart(other.mAtlasPart) {}

// The parameter is already a copy or a moved image, so swapping with it also handles
// self-assignment, and the old contents are released when it goes out of scope.
Image& Image::operator=(Image other) noexcept {
    std::swap(mResource, other.mResource);
    std::swap(mOwnTexture, other.mOwnTexture);
    std::swap(mTexture, other.mTexture);
    std::swap(mWidth, other.mWidth);
    std::swap(mHeight, other.mHeight);
    std::swap(mAtlasOffsetX, other.mAtlasOffsetX);
    std::swap(mAtlasOffsetY, other.mAtlasOffsetY);
    std::swap(mAtlasScaleX, other.mAtlasScaleX);
    std::swap(mAtlasScaleY, other.mAtlasScaleY);
    std::swap(mInAtlas, other.mInAtlas);
    std::swap(mAtlasPart, other.mAtlasPart);
    return *this;
}

Image::~Image() {
    Release();
}

void Image::SetTexture(const resource::ResourcePtr& texture) {
    resource::ResourcePtr held = texture;  // the handle may be this image's own
    *this = Image();
    mResource = std::move(held);
    const auto* info = mResource.As<resource::ResourceTexture>();
    // A handle that is null or of another type leaves the image without a texture and with size 0.
    if (info == nullptr) {
        return;
    }
    mTexture = info->GetRootTexture();
    mWidth = static_cast<int>(info->mRect.w);
    mHeight = static_cast<int>(info->mRect.h);
    const float textureWidth = mTexture != nullptr ? static_cast<float>(mTexture->GetWidth()) : 0.f;
    const float textureHeight = mTexture != nullptr ? static_cast<float>(mTexture->GetHeight()) : 0.f;
    const math::RectF& part = info->mTexRect;
    // Adding 0.5 rounds to the nearest texel: a part starting at 0.25 of a 1024 texture has offset
    // 256.
    mAtlasOffsetX = static_cast<int>(textureWidth * part.x + 0.5f);
    mAtlasOffsetY = static_cast<int>(textureHeight * part.y + 0.5f);
    // Texels per image pixel: a part covering 0.125 of a 1024 texture spans 128 texels, so an
    // image 64 wide gets a scale of 2.
    mAtlasScaleX = mWidth > 0 ? textureWidth * part.w / static_cast<float>(mWidth) : 1.f;
    mAtlasScaleY = mHeight > 0 ? textureHeight * part.h / static_cast<float>(mHeight) : 1.f;
    mInAtlas = info->mInAtlas;
    mAtlasPart = part;
}

// The size and atlas values stay as they were; emptiness is judged by the texture pointer alone.
void Image::Release() {
    mOwnTexture.reset();
    if (mResource) {
        mResource.Release();
    }
    mTexture = nullptr;
}

bool Image::HitTestPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mTexture == nullptr) {
        return false;
    }
    // An image with its own texture matches it pixel for pixel. For a resource the pixel is
    // scaled, offset and rounded: x = 10 with scale 2 and offset 256 tests texel 276.
    if (!mResource) {
        return mTexture->HitTest(x, y);
    }
    return mTexture->HitTest(
        static_cast<int>(mAtlasScaleX * static_cast<float>(x) + static_cast<float>(mAtlasOffsetX) + 0.5f),
        static_cast<int>(mAtlasScaleY * static_cast<float>(y) + static_cast<float>(mAtlasOffsetY) + 0.5f));
}

QVResultEnum Image::MapAtlasUV(void* vertices, uint32_t count, uint32_t texCoordSet, const VertexFormat& format) const {
    // Outside an atlas the UVs already fit the texture, so the call succeeds before the set is
    // even checked.
    if (!mInAtlas) {
        return QV_OK;
    }
    if (texCoordSet >= format.mTexCoordSets.size() || format.mTexCoordSets[texCoordSet].mComponents < 2) {
        return QV_FAIL;
    }
    auto* uv = static_cast<uint8_t*>(vertices) + format.mTexCoordSets[texCoordSet].mOffset;
    for (uint32_t i = 0; i < count; ++i, uv += format.mStride) {
        // The pair is copied out and back because the vertex bytes may not be aligned for floats;
        // components after the second are untouched.
        float value[2];
        std::memcpy(value, uv, sizeof value);
        MapAtlasUV(value[0], value[1]);
        std::memcpy(uv, value, sizeof value);
    }
    return QV_OK;
}

}  // namespace render
