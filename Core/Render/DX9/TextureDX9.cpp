/*
 * Manages one device texture through creation, locking, loss and restoration. A texture is filled
 * once, as an image, a render target or a dynamic surface, and mUsage then decides what the other
 * calls may do. Only dynamic textures can be locked from outside, and only they are dropped by
 * ReleaseDeviceObjects and made again, empty, by Restore from the remembered size. Images also
 * fill an opacity mask, which HitTest reads without touching the device.
 */
#include "Core/Render/DX9/TextureDX9.h"

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/ImageData.h"
#include "Platform/Gpu/Device.h"
#include "Platform/Gpu/TextureLayout.h"

#include <algorithm>

namespace render {

namespace {

gpu::TextureFormat FormatOf(int compression) {
    switch (compression) {
        case COMPRESSION_DXT1:
            return gpu::TextureFormat::Dxt1;
        case COMPRESSION_DXT3:
            return gpu::TextureFormat::Dxt3;
        case COMPRESSION_DXT5:
            return gpu::TextureFormat::Dxt5;
        // Any other compression value is stored as plain 32-bit pixels.
        default:
            return gpu::TextureFormat::A8R8G8B8;
    }
}

}  // namespace

TextureDX9::TextureDX9(RenderDX9& render) : Texture(&render), mRender(render) {}

bool TextureDX9::FitsDevice(int width, int height) const {
    const RenderCaps& caps = mRender.GetCaps();
    // The sizes are known to be positive before they are cast, so a negative one cannot pass as a
    // huge unsigned value.
    return width > 0 && height > 0 && static_cast<uint32_t>(width) <= caps.mMaxTextureWidth &&
           static_cast<uint32_t>(height) <= caps.mMaxTextureHeight && mRender.GetDevice() != nullptr;
}

QVResultEnum TextureDX9::CreateFromImage(ImageData& image) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (mTexture || !FitsDevice(width, height)) {
        return QV_FAIL;
    }
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    // An image that reports 0 levels still gets 1, and one that reports more than its size allows
    // is cut to the full chain.
    const uint32_t levels =
        std::clamp<uint32_t>(static_cast<uint32_t>(std::max(image.GetMipLevels(), 1)), 1, gpu::FullMipChain(w, h));
    // The texture stays local until its pixels are read, so a failure leaves this object empty and
    // ready for another try.
    std::unique_ptr<gpu::Texture> texture =
        mRender.GetDevice()->CreateTexture(w, h, levels, FormatOf(image.GetCompression()), gpu::TextureUsage::Managed);
    gpu::LockedRect locked;
    if (!texture || !texture->Lock(&locked)) {
        return QV_FAIL;
    }
    mMask.Resize(width, height);
    const QVResultEnum result = image.ReadPixels(locked.pitch, locked.bits, mMask);
    // Unlock stands first so that it runs even when reading failed.
    if (!texture->Unlock() || result != QV_OK) {
        mMask.Resize(0, 0);
        return QV_FAIL;
    }
    mTexture = std::move(texture);
    mUsage = Usage::Image;
    mWidth = width;
    mHeight = height;
    return QV_OK;
}

QVResultEnum TextureDX9::CreateSurface(int width, int height, Usage usage) {
    if (!FitsDevice(width, height)) {
        return QV_FAIL;
    }
    mTexture = mRender.GetDevice()->CreateTexture(
        static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, gpu::TextureFormat::A8R8G8B8,
        usage == Usage::RenderTarget ? gpu::TextureUsage::RenderTarget : gpu::TextureUsage::Dynamic);
    // Usage and size are set only after success. When a restore fails they keep their earlier
    // values, so Restore can try again.
    if (!mTexture) {
        return QV_FAIL;
    }
    mUsage = usage;
    mWidth = width;
    mHeight = height;
    return QV_OK;
}

QVResultEnum TextureDX9::CreateRenderTarget(int width, int height) {
    return mTexture ? QV_FAIL : CreateSurface(width, height, Usage::RenderTarget);
}

QVResultEnum TextureDX9::CreateDynamic(int width, int height) {
    return mTexture ? QV_FAIL : CreateSurface(width, height, Usage::Dynamic);
}

bool TextureDX9::HitTest(int x, int y) const {
    return x >= 0 && y >= 0 && x < mWidth && y < mHeight && mMask.Test(x, y);
}

// Render targets keep their device texture, and with it what was drawn into them: the emulated loss takes
// nothing from the device, and their owners draw them only once (the road picture at a level's load).
QVResultEnum TextureDX9::ReleaseDeviceObjects() {
    if (mUsage == Usage::Dynamic) {
        mTexture.reset();
    }
    return QV_OK;
}

QVResultEnum TextureDX9::Restore() {
    if (mUsage != Usage::Dynamic || mTexture) {
        return QV_OK;
    }
    return CreateSurface(mWidth, mHeight, Usage::Dynamic);
}

QVResultEnum TextureDX9::Lock(uint32_t& pixelCount, uint32_t& pitch, void*& bits) {
    gpu::LockedRect locked;
    if (mUsage != Usage::Dynamic || !mTexture || !mTexture->Lock(&locked)) {
        return QV_FAIL;
    }
    pitch = locked.pitch;
    bits = locked.bits;
    // Counts whole rows including padding, at 4 bytes a pixel: a pitch of 1024 and a height of 64
    // give 16384.
    pixelCount = locked.pitch * static_cast<uint32_t>(mHeight) / 4;
    return QV_OK;
}

QVResultEnum TextureDX9::Unlock() {
    return mUsage == Usage::Dynamic && mTexture && mTexture->Unlock() ? QV_OK : QV_FAIL;
}

}  // namespace render
