/*
 * Converts primitive counts to vertex counts in 64 bits, so tripling the largest 32-bit count
 * cannot overflow.
 */
#include "Platform/Gpu/Primitives.h"

namespace gpu {

uint64_t VertexCountOf(PrimitiveType type, uint32_t primitiveCount) {
    const uint64_t n = primitiveCount;
    switch (type) {
        case PrimitiveType::PointList:
            return n;
        case PrimitiveType::LineList:
            return 2 * n;
        case PrimitiveType::LineStrip:
            return n + 1;
        case PrimitiveType::TriangleList:
            return 3 * n;
        // Two vertices open the shape and each further one adds a triangle: 4 triangles take 6.
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan:
            return n + 2;
    }
    return 3 * n;
}

}  // namespace gpu
