#pragma once

#include "Platform/Gpu/Types.h"

#include <cstdint>

namespace gpu {

// The bytes of one texture level as the caller writes them: rows of texels, or rows of 4 x 4 blocks.
struct LevelLayout {
    uint64_t pitch = 0;
    uint64_t rows = 0;
    uint64_t byteSize = 0;
};

LevelLayout LayoutOfLevel(uint32_t width, uint32_t height, TextureFormat format);

// Bytes per 4 x 4 block of a DXT format.
uint32_t DxtBlockBytes(TextureFormat format);
bool IsDxt(TextureFormat format);

// The number of levels of a full mipmap chain down to 1 x 1.
uint32_t FullMipChain(uint32_t width, uint32_t height);

// Whether a texture may be made: a size within the device's maxima, 1 to the full chain of levels, and for
// render targets and dynamic textures A8R8G8B8 with one level. Checked before anything is allocated.
bool IsValidTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format, TextureUsage usage,
                    const Capabilities& caps);

}  // namespace gpu
