/*
 * Grows a box and names its corners. An empty box added to another changes nothing, because its
 * minimum of FLT_MAX and maximum of -FLT_MAX lose every comparison.
 */
#include "Core/Math/BoundingBox.h"

#include <algorithm>

namespace math {

void BoundingBox::AddBox(const BoundingBox& other) {
    min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z)};
    max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z)};
}

void BoundingBox::AddPoint(const Point3& point) {
    // The point serves as a box of no size, so an empty box becomes exactly this point.
    AddBox({point, point});
}

Point3 BoundingBox::GetCorner(int index) const {
    switch (index) {
        case 0:
            return {min.x, min.y, min.z};
        case 1:
            return {min.x, min.y, max.z};
        case 2:
            return {max.x, min.y, max.z};
        case 3:
            return {max.x, min.y, min.z};
        case 4:
            return {min.x, max.y, min.z};
        case 5:
            return {min.x, max.y, max.z};
        case 6:
            return {max.x, max.y, max.z};
        case 7:
            return {max.x, max.y, min.z};
        default:
            return {};
    }
}

}  // namespace math
