#include "Core/Render/QuadBuilder.h"

namespace render {

void BuildQuad(SVertex2D* vertices, unsigned short* indices, const QuadCorner& topLeft, const QuadCorner& bottomRight,
               uint32_t firstVertex) {
    const QuadCorner& a = topLeft;
    const QuadCorner& b = bottomRight;
    vertices[0] = {a.x, a.y, a.z, a.w, vertices[0].diff, vertices[0].spec, a.u, a.v};
    vertices[1] = {b.x, a.y, a.z, a.w, vertices[1].diff, vertices[1].spec, b.u, a.v};
    vertices[2] = {b.x, b.y, b.z, b.w, vertices[2].diff, vertices[2].spec, b.u, b.v};
    vertices[3] = {a.x, b.y, b.z, b.w, vertices[3].diff, vertices[3].spec, a.u, b.v};
    const auto first = static_cast<unsigned short>(firstVertex);
    const unsigned short offsets[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        indices[i] = static_cast<unsigned short>(first + offsets[i]);
    }
}

}  // namespace render
