#pragma once

#include "Core/Render/Vertices.h"

#include <cstdint>

namespace render {

struct QuadCorner {
    float x, y, z, w;
    float u, v;
};

// An axis-aligned quad: vertices top-left, top-right, bottom-right, bottom-left (z and w of the top two from
// the top-left corner, of the bottom two from the bottom-right one; colours are left alone) and the indices
// b, b + 1, b + 2, b, b + 2, b + 3 of two triangles, clockwise on the screen.
void BuildQuad(SVertex2D* vertices, unsigned short* indices, const QuadCorner& topLeft, const QuadCorner& bottomRight,
               uint32_t firstVertex);

}  // namespace render
