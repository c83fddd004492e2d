#pragma once

#include "Core/Base/Result.h"
#include "Core/Math/RectF.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourcePtr.h"

#include <cstdint>
#include <memory>

namespace render {

struct VertexFormat;

// A counted handle on an image to draw: a texture resource (perhaps an entry of an atlas), or a texture of its
// own such as a render target's, which the image and its copies own together.
class Image {
public:
    Image() = default;
    // A render target's image.
    explicit Image(std::unique_ptr<Texture> texture);
    Image(const Image& other);
    // Leaves the other image empty.
    Image(Image&& other) noexcept;
    Image& operator=(Image other) noexcept;
    ~Image();

    // Takes a counted handle on a texture resource (a resource::ResourceTexture), dropping what was held.
    void SetTexture(const resource::ResourcePtr& texture);
    // Drops the texture (deleting it with its last owner) or the resource reference.
    void Release();
    // False outside the image; otherwise the texture's opacity mask at the pixel.
    bool HitTestPixel(int x, int y) const;
    // For an atlas entry, maps the UVs of the texture-coordinate set into the entry's part of the atlas;
    // QV_FAIL for a set the format lacks or one of fewer than 2 components.
    QVResultEnum MapAtlasUV(void* vertices, uint32_t count, uint32_t texCoordSet, const VertexFormat& format) const;
    // The same for one pair of UVs.
    void MapAtlasUV(float& u, float& v) const {
        if (mInAtlas) {
            u = u * mAtlasPart.w + mAtlasPart.x;
            v = v * mAtlasPart.h + mAtlasPart.y;
        }
    }

    // The device texture drawn from: the atlas root's for an atlas entry. Null for an empty image.
    Texture* GetTexture() const { return mTexture; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool IsEmpty() const { return mTexture == nullptr; }

private:
    resource::ResourcePtr mResource;
    std::shared_ptr<Texture> mOwnTexture;  // a texture of the image's own, shared with its copies
    Texture* mTexture = nullptr;           // drawn from: the own texture, or the resource's (atlas root's)
    int mWidth = 0;
    int mHeight = 0;
    int mAtlasOffsetX = 0;
    int mAtlasOffsetY = 0;
    float mAtlasScaleX = 1.f;
    float mAtlasScaleY = 1.f;
    bool mInAtlas = false;
    math::RectF mAtlasPart;  // the entry's part of the atlas, in UVs
};

}  // namespace render
