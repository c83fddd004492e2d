#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"

#include <cstdint>

namespace render {

class ImageData;
class Render;

// A device texture: an image, a render target or a dynamic texture. It joins its renderer's registry when
// made and leaves it when deleted, so that the backend can release and restore it around a device reset.
class Texture : public base::NoCopy {
public:
    virtual ~Texture();

    // Decodes the image into level 0 and keeps its opacity mask.
    virtual QVResultEnum CreateFromImage(ImageData& image) = 0;
    virtual QVResultEnum CreateRenderTarget(int width, int height) = 0;
    virtual QVResultEnum CreateDynamic(int width, int height) = 0;
    // The opacity mask at a pixel; false outside the texture or without a mask.
    virtual bool HitTest(int x, int y) const = 0;
    // After a device reset.
    virtual QVResultEnum Restore() = 0;
    // Before a device reset.
    virtual QVResultEnum ReleaseDeviceObjects() = 0;
    // Dynamic textures only: level 0 for writing, its previous contents discarded.
    virtual QVResultEnum Lock(uint32_t& pixelCount, uint32_t& pitch, void*& bits) = 0;
    virtual QVResultEnum Unlock() = 0;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    Render* GetRender() const { return mOwner; }

    // The renderer is going away before this texture; leave no link to it.
    void DetachFromRender() { mOwner = nullptr; }

protected:
    explicit Texture(Render* owner);

    int mWidth = 0;
    int mHeight = 0;

private:
    Render* mOwner;
};

}  // namespace render
