/*
 * Works out how large texture levels are and which textures may exist, without touching a device.
 * All sizes are 64-bit, so they can be computed before any limit check.
 */
#include "Platform/Gpu/TextureLayout.h"

namespace gpu {

bool IsDxt(TextureFormat format) {
    return format != TextureFormat::A8R8G8B8;
}

uint32_t DxtBlockBytes(TextureFormat format) {
    return format == TextureFormat::Dxt1 ? 8 : 16;
}

LevelLayout LayoutOfLevel(uint32_t width, uint32_t height, TextureFormat format) {
    LevelLayout layout;
    if (IsDxt(format)) {
        // Partial blocks count as whole ones: a Dxt1 level 5 wide has (5 + 3) / 4 = 2 blocks, a
        // pitch of 16 bytes.
        layout.pitch = ((uint64_t{width} + 3) / 4) * DxtBlockBytes(format);
        layout.rows = (uint64_t{height} + 3) / 4;
    } else {
        layout.pitch = uint64_t{width} * 4;
        layout.rows = height;
    }
    layout.byteSize = layout.pitch * layout.rows;
    return layout;
}

uint32_t FullMipChain(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    // The longer side decides: 256 x 64 halves 8 times to reach 1, giving 9 levels.
    for (uint32_t size = width > height ? width : height; size > 1; size /= 2) {
        ++levels;
    }
    return levels;
}

bool IsValidTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format, TextureUsage usage,
                    const Capabilities& caps) {
    if (width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight) {
        return false;
    }
    if (levels == 0 || levels > FullMipChain(width, height)) {
        return false;
    }
    if (usage != TextureUsage::Managed && (format != TextureFormat::A8R8G8B8 || levels != 1)) {
        return false;
    }
    switch (format) {
        case TextureFormat::A8R8G8B8:
            return true;
        case TextureFormat::Dxt1:
            return caps.dxt1;
        case TextureFormat::Dxt3:
            return caps.dxt3;
        case TextureFormat::Dxt5:
            return caps.dxt5;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

}  // namespace gpu
