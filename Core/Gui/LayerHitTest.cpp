/*
 * Finds the layer under a point and tells listeners about it. Each dispatch method brings the
 * subtree's boxes up to date and then runs one depth-first search, in which a layer's children are
 * tried before the layer itself. A hit goes to the nearest listener at or above the hit layer,
 * then to those further up whose mask includes the event. The state they leave decides whether the
 * search goes on beneath, ends, or unwinds to a chosen layer and resumes with that layer's own
 * test. A listener's error ends the run at once.
 */
#include "Core/Gui/Layer.h"

namespace layer {

namespace {

// Ties an event type to its mask bit and its listener method at compile time, so that one search
// template serves the five kinds. A new event type needs its own specialization, or the search
// does not compile for it.
template <class E>
struct EventTraits;

template <>
struct EventTraits<OnMouseDown> {
    static constexpr uint32_t kMask = EVENT_MASK_DOWN;
    static QVResultEnum Dispatch(HitTestListener* listener, HitTestParam& param, const OnMouseDown& event) {
        return listener->DispatchMouseDown(param, event);
    }
};

template <>
struct EventTraits<OnMouseUp> {
    static constexpr uint32_t kMask = EVENT_MASK_UP;
    static QVResultEnum Dispatch(HitTestListener* listener, HitTestParam& param, const OnMouseUp& event) {
        return listener->DispatchMouseUp(param, event);
    }
};

template <>
struct EventTraits<OnMouseMove> {
    static constexpr uint32_t kMask = EVENT_MASK_MOVE;
    static QVResultEnum Dispatch(HitTestListener* listener, HitTestParam& param, const OnMouseMove& event) {
        return listener->DispatchMouseMove(param, event);
    }
};

template <>
struct EventTraits<OnMouseDrag> {
    static constexpr uint32_t kMask = EVENT_MASK_DRAG;
    static QVResultEnum Dispatch(HitTestListener* listener, HitTestParam& param, const OnMouseDrag& event) {
        return listener->DispatchMouseDrag(param, event);
    }
};

template <>
struct EventTraits<OnMouseWheel> {
    static constexpr uint32_t kMask = EVENT_MASK_WHEEL;
    static QVResultEnum Dispatch(HitTestListener* listener, HitTestParam& param, const OnMouseWheel& event) {
        return listener->DispatchMouseWheel(param, event);
    }
};

// One visited level of the search: the layer, the point in its local space and the nearest level above it
// whose layer has a listener.
struct Level {
    Layer* layer;
    math::Point3 point;
    // Points at a local of a Visit call further up the stack, so the chain is valid only while the
    // visits below that call are running.
    const Level* listenerAbove;
};

// Half-open in x and y: a box from 0 to 100 contains 0 but not 100, so two boxes that share an
// edge never both claim a point on it. In z only box.min.z counts: for a box at z = 0 a point at 0
// passes and one at 0.5 does not.
bool ContainsInOwnBox(const math::BoundingBox& box, const math::Point3& point) {
    return box.min.x <= point.x && point.x < box.max.x && box.min.y <= point.y && point.y < box.max.y &&
           point.z <= box.min.z;
}

// The state of one hit-test run: the answer so far, the layer hit last and the layer a cut-back unwinds to.
template <class E>
class HitTestRun {
public:
    explicit HitTestRun(const E& event) : mEvent(event) {}

    int GetState() const { return mState; }

    // QV_OK means only that no error occurred; whether something was hit is read from mState. A
    // layer that fails the first test takes its whole subtree out of the search, which is why the
    // parent boxes must be current before the run starts.
    QVResultEnum Visit(Layer* layer, const math::Point3& parentPoint, const Level* listenerAbove) {
        if (!layer->IsVisible() || !layer->IsHitTestable() ||
            !ContainsInParentBox(layer->GetParentBox(), parentPoint)) {
            return QV_OK;
        }
        Level level{layer, {}, listenerAbove};
        // The children see this layer as their nearest listener if it has one, while level itself
        // keeps the link to the one above, so that bubbling from here does not notify the same
        // layer twice.
        const Level* listenerLevel = layer->GetListener() != nullptr ? &level : listenerAbove;
        if (layer->IsFlat()) {
            level.point = layer->ParentToLocal(parentPoint);
            if (QVResultEnum result = VisitChildren(level, listenerLevel);
                result != QV_OK || mState != HIT_CONTINUE) {
                return result;
            }
        }
        // With no listener at or above the layer there is nobody to tell, so it counts as not hit
        // and the search goes on to what lies beneath. The virtual pixel test comes last, after
        // the cheaper box test has ruled out most points outside.
        if (listenerLevel == nullptr || !layer->HasOwnBox() || !ContainsInOwnBox(layer->GetOwnBox(), level.point) ||
            !layer->HitTestPixel(level.point)) {
            return QV_OK;
        }
        // Handled is the state the listener receives, so a listener that leaves it alone ends the
        // search; to let layers beneath be tried it has to set HIT_CONTINUE.
        mState = HIT_HANDLED;
        mHitLayer = layer;
        mHitPoint = level.point;
        mCutBack = nullptr;
        return Notify(*listenerLevel);
    }

private:
    // Top-most first. Ends with state 1 when the search goes on to the layer's own test, which includes a
    // cut-back caught here; any other state travels up.
    QVResultEnum VisitChildren(const Level& level, const Level* listenerLevel) {
        const Layer::Children& children = level.layer->GetChildren();
        // Counts by index over the live list, because a listener may change it during a visit. If
        // five children shrink to two while index 4 is visited, indices 3 and 2 are skipped and
        // the loop resumes at 1.
        for (size_t i = children.size(); i-- > 0;) {
            if (i >= children.size()) {
                continue;  // a listener shortened the list
            }
            if (QVResultEnum result = Visit(children[i], level.point, listenerLevel); result != QV_OK) {
                return result;
            }
            // The cut-back has reached the layer whose listener asked for it. The remaining
            // children beneath are skipped, and the continue state sends Visit on to this layer's
            // own test.
            if (mState == HIT_CUT_BACK && mCutBack == level.layer) {
                mState = HIT_CONTINUE;
                mCutBack = nullptr;
                return QV_OK;
            }
            if (mState != HIT_CONTINUE) {
                return QV_OK;
            }
        }
        return QV_OK;
    }

    // The current state goes in with the parameters and the listener's answer replaces it, so
    // during bubbling each listener sees what the previous one decided and may overrule it. On an
    // error the answer is dropped and the state stays as it was.
    QVResultEnum Deliver(const Level& notified, bool bubbled) {
        HitTestListener* listener = notified.layer->GetListener();
        HitTestParam param{mHitLayer, mHitPoint, notified.layer, notified.point, listener, mState, bubbled,
                           bubbled && mState == HIT_HANDLED};
        if (QVResultEnum result = EventTraits<E>::Dispatch(listener, param, mEvent); result != QV_OK) {
            return result;
        }
        mState = param.state;
        if (mState == HIT_CUT_BACK) {
            mCutBack = notified.layer;
        }
        return QV_OK;
    }

    QVResultEnum Notify(const Level& notified) {
        if (QVResultEnum result = Deliver(notified, false); result != QV_OK) {
            return result;
        }
        // The mask is consulted only for listeners further up; the nearest one has been called
        // without that check. Bubbling does not stop at a handled state, so the last listener
        // called has the final say.
        for (const Level* above = notified.listenerAbove; above != nullptr; above = above->listenerAbove) {
            if ((above->layer->GetListener()->GetEventMask() & EventTraits<E>::kMask) != 0) {
                if (QVResultEnum result = Deliver(*above, true); result != QV_OK) {
                    return result;
                }
            }
        }
        return QV_OK;
    }

    const E& mEvent;
    int mState = HIT_CONTINUE;
    Layer* mHitLayer = nullptr;
    math::Point3 mHitPoint;
    // Has a meaning only while mState is HIT_CUT_BACK: a listener further up may change the state
    // afterwards without clearing this.
    Layer* mCutBack = nullptr;
};

template <class E>
QVResultEnum RunHitTest(Layer* entry, const math::Point3& point, const E& event, bool& handled) {
    entry->UpdateSubtreeBounds();
    HitTestRun<E> run(event);
    if (QVResultEnum result = run.Visit(entry, point, nullptr); result != QV_OK) {
        return result;
    }
    // A search that ends still in the continue state, or with a cut-back that no level caught, is
    // reported as not handled.
    handled = run.GetState() == HIT_HANDLED;
    return QV_OK;
}

}  // namespace

QVResultEnum Layer::DispatchMouseDown(const math::Point3& point, const OnMouseDown& event, bool& handled) {
    return RunHitTest(this, point, event, handled);
}

QVResultEnum Layer::DispatchMouseUp(const math::Point3& point, const OnMouseUp& event, bool& handled) {
    return RunHitTest(this, point, event, handled);
}

QVResultEnum Layer::DispatchMouseMove(const math::Point3& point, const OnMouseMove& event, bool& handled) {
    return RunHitTest(this, point, event, handled);
}

QVResultEnum Layer::DispatchMouseDrag(const math::Point3& point, const OnMouseDrag& event, bool& handled) {
    return RunHitTest(this, point, event, handled);
}

QVResultEnum Layer::DispatchMouseWheel(const math::Point3& point, const OnMouseWheel& event, bool& handled) {
    return RunHitTest(this, point, event, handled);
}

// Recurses to the root before converting anything, so the root's transform is applied first and
// the layer's own last. Visibility and boxes play no part, so points outside the layer convert as
// well.
math::Point3 ToLayerSpace(const Layer* layer, const math::Point3& point) {
    const math::Point3 parentPoint =
        layer->GetParent() != nullptr ? ToLayerSpace(layer->GetParent(), point) : math::Point3{point.x, point.y, 0.f};
    return layer->IsFlat() ? layer->ParentToLocal(parentPoint) : parentPoint;
}

}  // namespace layer
