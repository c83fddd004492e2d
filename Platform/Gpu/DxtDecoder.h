#pragma once

#include "Platform/Gpu/Types.h"

#include <cstdint>
#include <span>

namespace gpu {

// Decodes one 4 x 4 block of a DXT format into 16 ARGB values, row by row from the top-left. DXT1 uses its
// three-colour mode (the fourth colour transparent black) when colour 0 <= colour 1; DXT3 and DXT5 always
// decode four colours; DXT5 uses its six-alpha mode (with 0 and 255) when alpha 0 <= alpha 1.
void DecodeDxtBlock(TextureFormat format, const uint8_t* block, uint32_t (&texels)[16]);

// Decodes a level of width x height texels stored as rows of (width + 3) / 4 blocks into width x height ARGB
// values. False, writing nothing, when the blocks are fewer than the level needs or argb is too small.
bool DecodeDxtLevel(TextureFormat format, uint32_t width, uint32_t height, std::span<const uint8_t> blocks,
                    std::span<uint32_t> argb);

}  // namespace gpu
