/*
 * Gives a layer a settable rectangle as its own box and accepts every pixel, so the box test alone
 * decides a hit.
 */
#include "Core/Gui/RectHitLayer.h"

namespace layer {

RectHitLayer::RectHitLayer() {
    mHasOwnBox = true;
    mOwnBoxValid = false;
}

void RectHitLayer::SetRect(const math::RectF& rect) {
    mRect = rect;
    InvalidateOwnBox();
}

void RectHitLayer::UpdateBounds() {
    mOwnBox = {{mRect.x, mRect.y, 0.f}, {mRect.x + mRect.w, mRect.y + mRect.h, 0.f}};
}

bool RectHitLayer::HitTestPixel(const math::Point3&) {
    return true;
}

}  // namespace layer
