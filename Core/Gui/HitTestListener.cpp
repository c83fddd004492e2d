/*
 * Delivers a hit to a listener's handler and carries the answer back. Each dispatch copies the
 * param into the listener with Receive, calls the direct or the bubbled handler, and lets Answer
 * write mState back into the param. The listener's fields therefore describe just the latest
 * delivery.
 */
#include "Core/Gui/HitTestListener.h"

namespace layer {

// The default handlers, direct and bubbled, leave mState alone, so the param gets back the state
// it came with. A derived class overrides only the events it cares about.
QVResultEnum HitTestListener::OnMouseDown(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnMouseUp(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnMouseDoubleClick(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnMouseMove(const math::Point3&) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnMouseDrag(const math::Point3&) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnMouseWheel(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnBubbledMouseDown(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnBubbledMouseUp(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnBubbledMouseDoubleClick(const math::Point3&, int) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnBubbledMouseMove(const math::Point3&) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnBubbledMouseDrag(const math::Point3&) {
    return QV_OK;
}
QVResultEnum HitTestListener::OnBubbledMouseWheel(const math::Point3&, int) {
    return QV_OK;
}

// Overwriting mState here keeps the answer to an earlier event from leaking into this one. The
// target's local point is not copied; handlers see the point in the notified layer's space.
void HitTestListener::Receive(const HitTestParam& param) {
    mTarget = param.target;
    mNotified = param.notified;
    mPoint = param.point;
    mState = param.state;
    mHandledBelow = param.handledBelow;
}

// A handler may have set mState before failing; that value is dropped, so the caller must check
// the result before reading the state.
QVResultEnum HitTestListener::Answer(QVResultEnum result, HitTestParam& param) const {
    if (result == QV_OK) {
        param.state = mState;
    }
    return result;
}

QVResultEnum HitTestListener::DispatchMouseDown(HitTestParam& param, const layer::OnMouseDown& event) {
    Receive(param);
    // The handler runs while the arguments are evaluated, so its change to mState is in place when
    // Answer reads it.
    return Answer(param.bubbled ? OnBubbledMouseDown(param.point, event.button) : OnMouseDown(param.point, event.button),
                  param);
}

QVResultEnum HitTestListener::DispatchMouseUp(HitTestParam& param, const layer::OnMouseUp& event) {
    Receive(param);
    return Answer(param.bubbled ? OnBubbledMouseUp(param.point, event.button) : OnMouseUp(param.point, event.button),
                  param);
}

QVResultEnum HitTestListener::DispatchMouseMove(HitTestParam& param, const layer::OnMouseMove&) {
    Receive(param);
    return Answer(param.bubbled ? OnBubbledMouseMove(param.point) : OnMouseMove(param.point), param);
}

QVResultEnum HitTestListener::DispatchMouseDrag(HitTestParam& param, const layer::OnMouseDrag&) {
    Receive(param);
    return Answer(param.bubbled ? OnBubbledMouseDrag(param.point) : OnMouseDrag(param.point), param);
}

QVResultEnum HitTestListener::DispatchMouseWheel(HitTestParam& param, const layer::OnMouseWheel& event) {
    Receive(param);
    return Answer(param.bubbled ? OnBubbledMouseWheel(param.point, event.delta) : OnMouseWheel(param.point, event.delta),
                  param);
}

}  // namespace layer
