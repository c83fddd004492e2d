#include "Core/Math/TransformPositions.h"

#include <cmath>
#include <cstring>

namespace math {
namespace {

bool IsSignificant(const Point3& v) {
    return std::fabs(v.x) > kPointTolerance || std::fabs(v.y) > kPointTolerance || std::fabs(v.z) > kPointTolerance;
}

// Calls change(position) for every vertex; positions are copied in and out because vertex data carries no
// alignment guarantee for floats.
template <class Change>
void ForEachPosition(void* vertices, size_t stride, size_t positionOffset, size_t count, Change change) {
    auto* bytes = static_cast<unsigned char*>(vertices) + positionOffset;
    for (size_t i = 0; i < count; ++i, bytes += stride) {
        float xyz[3];
        std::memcpy(xyz, bytes, sizeof xyz);
        Point3 position(xyz[0], xyz[1], xyz[2]);
        change(position);
        xyz[0] = position.x;
        xyz[1] = position.y;
        xyz[2] = position.z;
        std::memcpy(bytes, xyz, sizeof xyz);
    }
}

}  // namespace

void TransformPositions(void* vertices, size_t stride, size_t positionOffset, size_t count,
                        const Transform3D& transform) {
    if (transform.IsMatrixMode() || transform.HasRotation()) {
        const Matrix4& matrix = transform.GetMatrix();
        ForEachPosition(vertices, stride, positionOffset, count,
                        [&matrix](Point3& p) { matrix.TransformPointInPlace(p); });
        return;
    }
    // One pass applies, in order, the translation, the scale and the following translation.
    const Point3& pre = transform.GetPreTranslate();
    const Point3& scale = transform.GetScale();
    const Point3& post = transform.GetPostTranslate();
    const bool addPre = IsSignificant(pre);
    const bool scaled = transform.HasScale();
    const bool addPost = IsSignificant(post);
    if (!addPre && !scaled && !addPost) {
        return;
    }
    ForEachPosition(vertices, stride, positionOffset, count, [&](Point3& p) {
        if (addPre) {
            p += pre;
        }
        if (scaled) {
            p = {p.x * scale.x, p.y * scale.y, p.z * scale.z};
        }
        if (addPost) {
            p += post;
        }
    });
}

}  // namespace math
