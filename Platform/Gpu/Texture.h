#pragma once

#include "Platform/Gpu/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gpu {

struct Bindings;

// A 2D texture. Only level 0 is ever filled; the device samples no level below it.
class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The bindings of the device that made it.
    const Bindings* Owner() const { return mBindings.get(); }

    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    uint32_t Levels() const { return mLevels; }
    TextureFormat Format() const { return mFormat; }
    TextureUsage Usage() const { return mUsage; }

    // Locks level 0 of a managed or dynamic texture for writing: a dynamic texture's contents are discarded,
    // a managed one's lock starts from zeroes. False for a render target or when locked already.
    bool Lock(LockedRect* locked);
    // Hands the written level to the device; false when not locked or when the device refuses the level.
    bool Unlock();

protected:
    Texture(std::shared_ptr<Bindings> bindings, uint32_t width, uint32_t height, uint32_t levels,
            TextureFormat format, TextureUsage usage);

    // Level 0 as written, rows of the level's pitch.
    virtual bool OnUnlock(std::span<const uint8_t> level0) = 0;

private:
    std::shared_ptr<Bindings> mBindings;
    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mLevels;
    TextureFormat mFormat;
    TextureUsage mUsage;
    std::vector<uint8_t> mStaging;  // kept between locks of a dynamic texture only
    bool mLocked = false;
};

}  // namespace gpu
