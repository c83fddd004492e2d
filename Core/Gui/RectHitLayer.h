#pragma once

#include "Core/Gui/Layer.h"
#include "Core/Math/RectF.h"

namespace layer {

// An invisible rectangle that is hit wherever it lies: the hit area of a frame.
class RectHitLayer : public Layer {
public:
    RectHitLayer();

    // Marks the own box stale.
    void SetRect(const math::RectF& rect);
    const math::RectF& GetRect() const { return mRect; }

    void UpdateBounds() override;
    bool HitTestPixel(const math::Point3& local) override;

private:
    math::RectF mRect;
};

}  // namespace layer
