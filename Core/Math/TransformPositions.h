#pragma once

#include "Core/Math/Transform3D.h"

#include <cstddef>

namespace math {

// Transforms in place the position (three floats at positionOffset) of each of count vertices laid out
// stride bytes apart. Without a rotation or matrix mode the pending parts are applied directly, and
// translations within the point tolerance on every axis are skipped.
void TransformPositions(void* vertices, size_t stride, size_t positionOffset, size_t count,
                        const Transform3D& transform);

}  // namespace math
