#pragma once

#include "Platform/Gpu/Types.h"

#include <cstdint>

namespace gpu {

// The number of vertices (or indices) that primitiveCount primitives of a type take: n points, 2n for lines,
// n + 1 for a line strip, 3n for triangles, n + 2 for a strip or a fan.
uint64_t VertexCountOf(PrimitiveType type, uint32_t primitiveCount);

}  // namespace gpu
