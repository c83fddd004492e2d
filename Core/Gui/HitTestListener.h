#pragma once

#include "Core/Base/Result.h"
#include "Core/Math/Point3.h"

#include <cstdint>

namespace layer {

class HitTestListener;
class Layer;

// The event records of the five hit-tested mouse events.
struct OnMouseDown {
    int button = 0;
};
struct OnMouseUp {
    int button = 0;
};
struct OnMouseMove {};
struct OnMouseDrag {};
struct OnMouseWheel {
    int16_t delta = 0;
};

// Answers of a hit listener.
enum : int {
    HIT_HANDLED = 0,
    HIT_CONTINUE = 1,
    HIT_CUT_BACK = 2,
};

// Bits of a listener's event mask: the events it also wants bubbled up from below.
enum : uint32_t {
    EVENT_MASK_DOWN = 0x1,
    EVENT_MASK_UP = 0x2,
    EVENT_MASK_MOVE = 0x8,
    EVENT_MASK_DRAG = 0x10,
    EVENT_MASK_WHEEL = 0x20,
};

// One delivery of a hit to a listener.
struct HitTestParam {
    Layer* target = nullptr;      // the layer that was hit
    math::Point3 targetPoint;     // in the target's local space
    Layer* notified = nullptr;    // the layer whose listener is called: the target or an ancestor
    math::Point3 point;           // in the notified layer's local space
    HitTestListener* listener = nullptr;
    int state = HIT_CONTINUE;     // in: the current state; out: the answer
    bool bubbled = false;
    bool handledBelow = false;    // with bubbled: a listener below answered handled
};

// Receives mouse hits on the layers that point to it (it is not owned by them). A handler answers by writing
// mState; one that does not keeps the state it was given, which consumes a direct hit.
class HitTestListener {
public:
    virtual ~HitTestListener() = default;

    virtual QVResultEnum OnMouseDown(const math::Point3& point, int button);
    virtual QVResultEnum OnMouseUp(const math::Point3& point, int button);
    virtual QVResultEnum OnMouseDoubleClick(const math::Point3& point, int button);
    virtual QVResultEnum OnMouseMove(const math::Point3& point);
    virtual QVResultEnum OnMouseDrag(const math::Point3& point);
    virtual QVResultEnum OnMouseWheel(const math::Point3& point, int delta);
    virtual QVResultEnum OnBubbledMouseDown(const math::Point3& point, int button);
    virtual QVResultEnum OnBubbledMouseUp(const math::Point3& point, int button);
    virtual QVResultEnum OnBubbledMouseDoubleClick(const math::Point3& point, int button);
    virtual QVResultEnum OnBubbledMouseMove(const math::Point3& point);
    virtual QVResultEnum OnBubbledMouseDrag(const math::Point3& point);
    virtual QVResultEnum OnBubbledMouseWheel(const math::Point3& point, int delta);

    // Copy the param into the listener, call the event's handler (or its bubbled twin) and copy the answer
    // back; a failure is returned with the param's state untouched.
    QVResultEnum DispatchMouseDown(HitTestParam& param, const layer::OnMouseDown& event);
    QVResultEnum DispatchMouseUp(HitTestParam& param, const layer::OnMouseUp& event);
    QVResultEnum DispatchMouseMove(HitTestParam& param, const layer::OnMouseMove& event);
    QVResultEnum DispatchMouseDrag(HitTestParam& param, const layer::OnMouseDrag& event);
    QVResultEnum DispatchMouseWheel(HitTestParam& param, const layer::OnMouseWheel& event);

    void SetEventMask(uint32_t mask) { mEventMask = mask; }
    uint32_t GetEventMask() const { return mEventMask; }

protected:
    void Receive(const HitTestParam& param);
    QVResultEnum Answer(QVResultEnum result, HitTestParam& param) const;

    Layer* mTarget = nullptr;
    Layer* mNotified = nullptr;
    math::Point3 mPoint;
    int mState = HIT_CONTINUE;
    bool mHandledBelow = false;
    uint32_t mEventMask = 0;
};

}  // namespace layer
