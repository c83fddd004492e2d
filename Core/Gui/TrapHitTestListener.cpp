/*
 * Each handler returns the result of a helper shared with the ordinary widget listener. The hover
 * is set to null, not to the owner, so the owner is not hovered through its decoration.
 */
#include "Core/Gui/TrapHitTestListener.h"

#include "Core/Gui/WidgetHitTestListener.h"

namespace widget {

QVResultEnum TrapHitTestListener::OnMouseDown(const math::Point3&, int) {
    return ActivateFrameOf(mOwner);
}

QVResultEnum TrapHitTestListener::OnMouseDoubleClick(const math::Point3&, int) {
    return ActivateFrameOf(mOwner);
}

QVResultEnum TrapHitTestListener::OnMouseMove(const math::Point3&) {
    return SetFrameHover(mOwner, nullptr);
}

QVResultEnum TrapHitTestListener::OnMouseDrag(const math::Point3&) {
    return SetFrameHover(mOwner, nullptr);
}

}  // namespace widget
