#pragma once

#include "Core/Gui/HitTestListener.h"

namespace widget {

class Widget;

// For decoration layers: a press activates the owner's frame, a move or drag over it takes the hover from
// whatever had it, and since the state is never changed every hit on it is consumed.
class TrapHitTestListener : public layer::HitTestListener {
public:
    explicit TrapHitTestListener(Widget* owner) : mOwner(owner) {}

    QVResultEnum OnMouseDown(const math::Point3& point, int button) override;
    QVResultEnum OnMouseDoubleClick(const math::Point3& point, int button) override;
    QVResultEnum OnMouseMove(const math::Point3& point) override;
    QVResultEnum OnMouseDrag(const math::Point3& point) override;

private:
    Widget* mOwner;
};

}  // namespace widget
