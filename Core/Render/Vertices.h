#pragma once

#include <cstdint>

namespace render {

// The vertex layouts, packed as the device reads them. Colours are 32-bit ARGB values.

// Textured: the draw colour in diffuse, the tint in specular.
struct SVertex2D {
    float x, y, z, w;
    uint32_t diff;
    uint32_t spec;
    float tu, tv;
};
static_assert(sizeof(SVertex2D) == 32);

// Untextured shapes.
struct SVertexGeom {
    float x, y, z;
    uint32_t diff;
};
static_assert(sizeof(SVertexGeom) == 16);

// Registered but never drawn from a cache.
struct SVertexRT {
    float x, y, z, w;
    float tu, tv;
};
static_assert(sizeof(SVertexRT) == 24);

}  // namespace render
