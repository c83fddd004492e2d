#pragma once

#include "Core/Render/Vertices.h"

#include <cstdint>

namespace render {

struct QuadCorner {
    float x, y, z, w;
    float u, v;
};

// An axis-aligned quad: vertices top-left, top-right, bottom-right, bottom-left (z and w of the top two from
// the top-left corner, of the bottom two from the bottom-right one), all four in the given colours, and the
// indices b, b + 1, b + 2, b, b + 2, b + 3 of two triangles, clockwise on the screen. Inline and written vertex
// by vertex in order: draws of many small quads spend most of their time here.
inline void BuildQuad(SVertex2D* vertices, unsigned short* indices, const QuadCorner& topLeft,
                      const QuadCorner& bottomRight, uint32_t diffuse, uint32_t specular, uint32_t firstVertex) {
    const QuadCorner& a = topLeft;
    const QuadCorner& b = bottomRight;
    vertices[0] = {a.x, a.y, a.z, a.w, diffuse, specular, a.u, a.v};
    vertices[1] = {b.x, a.y, a.z, a.w, diffuse, specular, b.u, a.v};
    vertices[2] = {b.x, b.y, b.z, b.w, diffuse, specular, b.u, b.v};
    vertices[3] = {a.x, b.y, b.z, b.w, diffuse, specular, a.u, b.v};
    const auto first = static_cast<unsigned short>(firstVertex);
    const unsigned short offsets[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        indices[i] = static_cast<unsigned short>(first + offsets[i]);
    }
}

}  // namespace render
