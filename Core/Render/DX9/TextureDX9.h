#pragma once

#include "Core/Render/OpacityMask.h"
#include "Core/Render/Texture.h"
#include "Platform/Gpu/Texture.h"

#include <memory>

namespace render {

class RenderDX9;

// A device texture: an image (managed: it survives a reset), a render target or a dynamic texture.
class TextureDX9 : public Texture {
public:
    explicit TextureDX9(RenderDX9& render);

    // DXT1/3/5 or A8R8G8B8 by the image's compression, with the image's mip levels (level 0 filled). Fails for
    // an image of no size or one larger than the device takes, before anything is allocated.
    QVResultEnum CreateFromImage(ImageData& image) override;
    QVResultEnum CreateRenderTarget(int width, int height) override;
    QVResultEnum CreateDynamic(int width, int height) override;
    bool HitTest(int x, int y) const override;
    QVResultEnum Restore() override;
    QVResultEnum ReleaseDeviceObjects() override;
    QVResultEnum Lock(uint32_t& pixelCount, uint32_t& pitch, void*& bits) override;
    QVResultEnum Unlock() override;

    gpu::Texture* GetDeviceTexture() const { return mTexture.get(); }

private:
    enum class Usage {
        None,
        Image,
        RenderTarget,
        Dynamic,
    };

    bool FitsDevice(int width, int height) const;
    QVResultEnum CreateSurface(int width, int height, Usage usage);

    RenderDX9& mRender;
    Usage mUsage = Usage::None;
    std::unique_ptr<gpu::Texture> mTexture;
    OpacityMask mMask;
};

}  // namespace render
