/*
 * Fills four vertices and six indices with the two triangles of an axis-aligned quad; the
 * vertices' diffuse and specular colours are left as they are.
 */
#include "Core/Render/QuadBuilder.h"

namespace render {

void BuildQuad(SVertex2D* vertices, unsigned short* indices, const QuadCorner& topLeft, const QuadCorner& bottomRight,
               uint32_t firstVertex) {
    const QuadCorner& a = topLeft;
    const QuadCorner& b = bottomRight;
    const auto corner = [](SVertex2D& v, float x, float y, float z, float w, float u, float tv) {
        v.x = x;
        v.y = y;
        v.z = z;
        v.w = w;
        v.tu = u;
        v.tv = tv;
    };
    corner(vertices[0], a.x, a.y, a.z, a.w, a.u, a.v);
    corner(vertices[1], b.x, a.y, a.z, a.w, b.u, a.v);
    corner(vertices[2], b.x, b.y, b.z, b.w, b.u, b.v);
    corner(vertices[3], a.x, b.y, b.z, b.w, a.u, b.v);
    // Indices hold 16 bits, so firstVertex + 3 must stay within 65535; firstVertex 4 gives 4, 5,
    // 6, 4, 6, 7.
    const auto first = static_cast<unsigned short>(firstVertex);
    const unsigned short offsets[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        indices[i] = static_cast<unsigned short>(first + offsets[i]);
    }
}

}  // namespace render
