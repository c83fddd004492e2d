/*
 * Unites rectangles by their edges; an empty one still counts, so its position can stretch the
 * result.
 */
#include "Core/Math/Rect.h"

#include <algorithm>

namespace math {

Rect Rect::Unite(const Rect& other) const {
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    const int right = std::max(x + w, other.x + other.w);
    const int bottom = std::max(y + h, other.y + other.h);
    return {left, top, right - left, bottom - top};
}

}  // namespace math
