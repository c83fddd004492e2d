/*
 * Keeps a CPU copy of level 0 between lock and unlock. Lock sizes the staging bytes and hands out
 * a pointer into them; Unlock passes them to the derived class's OnUnlock, then frees them for a
 * managed texture, so the pointer must not be used after that.
 */
#include "Platform/Gpu/Texture.h"

#include "Platform/Gpu/Bindings.h"
#include "Platform/Gpu/TextureLayout.h"

#include <algorithm>

namespace gpu {

Texture::Texture(std::shared_ptr<Bindings> bindings, uint32_t width, uint32_t height, uint32_t levels,
                 TextureFormat format, TextureUsage usage)
    : mBindings(std::move(bindings)),
      mWidth(width),
      mHeight(height),
      mLevels(levels),
      mFormat(format),
      mUsage(usage) {}

Texture::~Texture() {
    // The shared ownership keeps the bindings alive here.
    mBindings->Forget(this);
}

bool Texture::Lock(LockedRect* locked) {
    if (mLocked || mUsage == TextureUsage::RenderTarget) {
        return false;
    }
    const LevelLayout layout = LayoutOfLevel(mWidth, mHeight, mFormat);
    if (mUsage == TextureUsage::Managed) {
        mStaging.assign(layout.byteSize, 0);
    } else {
        mStaging.resize(layout.byteSize);
    }
    mLocked = true;
    // The size was checked at creation, so pitch and rows fit.
    *locked = {static_cast<uint32_t>(layout.pitch), static_cast<uint32_t>(layout.rows), mStaging.data()};
    return true;
}

bool Texture::Unlock() {
    if (!mLocked) {
        return false;
    }
    // Cleared before OnUnlock, so a refused level still leaves the texture ready for another lock.
    mLocked = false;
    const bool accepted = OnUnlock(mStaging);
    if (mUsage == TextureUsage::Managed) {
        std::vector<uint8_t>().swap(mStaging);
    }
    return accepted;
}

}  // namespace gpu
