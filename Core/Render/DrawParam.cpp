#include "Core/Render/DrawParam.h"

#include "Core/Math/Point3.h"
#include "Core/Render/VertexFormat.h"

#include <cmath>
#include <cstring>

namespace render {

namespace {

// Runs fn on the x and y of every vertex's position.
template <class Fn>
void ForEachPosition(void* vertices, const VertexFormat& format, uint32_t count, Fn fn) {
    auto* bytes = static_cast<uint8_t*>(vertices) + format.mPosition.mOffset;
    for (uint32_t i = 0; i < count; ++i, bytes += format.mStride) {
        float xy[2];
        std::memcpy(xy, bytes, sizeof xy);
        fn(xy[0], xy[1]);
        std::memcpy(bytes, xy, sizeof xy);
    }
}

bool Significant(const math::Point2& translation) {
    return std::fabs(translation.x) > math::kPointTolerance || std::fabs(translation.y) > math::kPointTolerance;
}

}  // namespace

void TranslatePositions(void* vertices, const VertexFormat& format, uint32_t count, float dx, float dy) {
    ForEachPosition(vertices, format, count, [dx, dy](float& x, float& y) {
        x += dx;
        y += dy;
    });
}

void TransformPositions2D(void* vertices, const VertexFormat& format, uint32_t count,
                          const math::Transform2D& transform) {
    if (transform.HasRotation() || transform.IsMatrixMode()) {
        const math::Matrix3& matrix = transform.GetMatrix();
        ForEachPosition(vertices, format, count, [&matrix](float& x, float& y) {
            const math::Point2 p = matrix.TransformPoint({x, y});
            x = p.x;
            y = p.y;
        });
        return;
    }
    const math::Point2& pre = transform.GetPreTranslate();
    if (Significant(pre)) {
        TranslatePositions(vertices, format, count, pre.x, pre.y);
    }
    if (transform.HasScale()) {
        const math::Point2& scale = transform.GetScale();
        ForEachPosition(vertices, format, count, [&scale](float& x, float& y) {
            x *= scale.x;
            y *= scale.y;
        });
    }
    const math::Point2& post = transform.GetPostTranslate();
    if (Significant(post)) {
        TranslatePositions(vertices, format, count, post.x, post.y);
    }
}

}  // namespace render
