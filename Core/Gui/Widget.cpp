/*
 * Keeps a tree of widgets in step with the frame, manager and layers it lives in. AddChild links
 * the child, sends frame and manager down its subtree, places its layer and passes on the disabled
 * state; Remove starts with the disabled state and ends with the layer. The manager is not stored
 * but read through mFrame, so the frame is set before the manager is announced and cleared after
 * it is withdrawn. The notifying walks stop at the first result other than QV_OK and do not undo
 * what they have done.
 */
#include "Core/Gui/Widget.h"

#include "Core/Gui/Frame.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/Layer.h"
#include "Core/Gui/WidgetListener.h"

namespace widget {

namespace {

using ListenerDrawDelegate =
    base::MemberDelegate2<WidgetListener, render::Graphics*, layer::Layer*, QVResultEnum>;

}  // namespace

Widget::~Widget() {
    // When mFrame is this very object, its Frame part is already destroyed at this point, so Drop
    // must not be called on it.
    if (mFrame != nullptr && mFrame != this) {
        mFrame->Drop(this);
    }
    if (mParent != nullptr) {
        // The list is edited directly because the parent's Remove would send notifications through
        // a half-destroyed widget. std::erase also takes out duplicates, where
        // WidgetContainer::Remove takes out one entry.
        std::erase(mParent->mChildren, this);
    }
    // The children live on, and a parent pointer left in place would dangle in IsWithin and in
    // their own destructors.
    for (Widget* child : mChildren) {
        child->mParent = nullptr;
    }
    if (mOwnsLayer) {
        delete mLayer;
    }
}

WidgetTypeId& Widget::TypeId() {
    // Built on the first call, so a derived type can derive its id from the root whatever the
    // order of static initialization.
    static WidgetTypeId root;
    return root;
}

FrameManager* Widget::GetManager() const {
    return mFrame != nullptr ? mFrame->mManager : nullptr;
}

void Widget::ForgetFrame() {
    mFrame = nullptr;
    for (Widget* child : mChildren) {
        child->ForgetFrame();
    }
}

bool Widget::IsWithin(const Widget* ancestor) const {
    // The walk starts at the widget itself, so a widget is within itself; a null ancestor gives
    // false.
    for (const Widget* widget = this; widget != nullptr; widget = widget->mParent) {
        if (widget == ancestor) {
            return true;
        }
    }
    return false;
}

QVResultEnum Widget::AddChild(Widget* child, layer::Layer* parentLayer) {
    if (QVResultEnum result = Add(child); result != QV_OK) {
        return result;
    }
    child->mParent = this;
    // Without a frame there is nothing to announce yet: the child gets its frame when SetFrame
    // later walks this widget's children.
    if (mFrame != nullptr) {
        if (QVResultEnum result = child->SetFrame(mFrame); result != QV_OK) {
            return result;
        }
        if (FrameManager* manager = GetManager(); manager != nullptr) {
            if (QVResultEnum result = child->SetManager(manager); result != QV_OK) {
                return result;
            }
        }
    }
    layer::Layer* under = parentLayer != nullptr ? parentLayer : mLayer;
    if (child->mLayer != nullptr && under != nullptr) {
        under->AddChild(child->mLayer);
    }
    // A child that already carries the flag is not told twice. The report follows the inherited
    // flag alone, so a child disabled by itself hears it too.
    if (IsDisabled() && !child->mDisabledByAncestor) {
        child->mDisabledByAncestor = true;
        if (QVResultEnum result = child->ReportDisabled(true); result != QV_OK) {
            return result;
        }
        return child->PropagateDisabled();
    }
    return QV_OK;
}

QVResultEnum Widget::Remove(Widget* child) {
    if (!Contains(child)) {
        return QV_FAIL;
    }
    // Only the inherited part is lifted. If the child is also disabled by itself, IsDisabled stays
    // true for it, and PropagateDisabled leaves its own children flagged.
    if (IsDisabled() && child->mDisabledByAncestor) {
        child->mDisabledByAncestor = false;
        if (QVResultEnum result = child->ReportDisabled(false); result != QV_OK) {
            return result;
        }
        if (QVResultEnum result = child->PropagateDisabled(); result != QV_OK) {
            return result;
        }
    }
    if (mFrame != nullptr) {
        if (QVResultEnum result = mFrame->ForgetSubtree(child); result != QV_OK) {
            return result;
        }
        // The child still has its frame here, so its listener can reach the manager it is leaving.
        if (GetManager() != nullptr) {
            if (QVResultEnum result = child->SetManager(nullptr); result != QV_OK) {
                return result;
            }
        }
        child->SetFrame(nullptr);  // a failing listener cuts the detaching short, not the removal
    }
    // Qualified, because a plain Remove would call this override again without end.
    WidgetContainer::Remove(child);
    child->mParent = nullptr;
    // The layer's actual parent is asked, since AddChild may have put it under a layer other than
    // mLayer.
    if (child->mLayer != nullptr && child->mLayer->GetParent() != nullptr) {
        child->mLayer->GetParent()->RemoveChild(child->mLayer);
    }
    return QV_OK;
}

// The listener can use GetFrame in both directions: on joining the pointer is set before the call,
// on leaving it is cleared after it.
QVResultEnum Widget::SetFrame(Frame* frame) {
    if (frame != nullptr) {
        mFrame = frame;
        if (mListener != nullptr) {
            if (QVResultEnum result = mListener->OnAttachedToFrame(); result != QV_OK) {
                return result;
            }
        }
    } else {
        if (mListener != nullptr) {
            if (QVResultEnum result = mListener->OnDetachedFromFrame(); result != QV_OK) {
                return result;
            }
        }
        mFrame = nullptr;
    }
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (QVResultEnum result = mChildren[i]->SetFrame(frame); result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

// Stores nothing; the pointer only picks which of the two notifications goes out.
QVResultEnum Widget::SetManager(FrameManager* manager) {
    if (mListener != nullptr) {
        QVResultEnum result = manager != nullptr ? mListener->OnAddedToManager() : mListener->OnRemovedFromManager();
        if (result != QV_OK) {
            return result;
        }
    }
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (QVResultEnum result = mChildren[i]->SetManager(manager); result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

void Widget::SetListener(WidgetListener* listener, bool installDrawDelegates) {
    mListener = listener;
    // The listener is kept even without a layer; SetLayer calls back here to connect it once there
    // is one.
    if (mLayer == nullptr) {
        return;
    }
    if (listener != nullptr && installDrawDelegates) {
        mLayer->SetPreDraw(layer::DrawDelegatePtr(new ListenerDrawDelegate(listener, &WidgetListener::OnPreDraw)));
        mLayer->SetPostDraw(layer::DrawDelegatePtr(new ListenerDrawDelegate(listener, &WidgetListener::OnPostDraw)));
    } else {
        mLayer->SetPreDraw({});
        mLayer->SetPostDraw({});
    }
}

void Widget::SetLayer(layer::Layer* layer, bool owned, bool installDrawDelegates) {
    // Passing the current layer again must not delete it; that call just changes the ownership and
    // the draw delegates.
    if (mOwnsLayer && layer != mLayer) {
        delete mLayer;
    }
    mLayer = layer;
    mOwnsLayer = owned;
    SetListener(mListener, installDrawDelegates);
}

QVResultEnum Widget::Update(float dt) {
    if (mListener != nullptr) {
        if (QVResultEnum result = mListener->OnUpdate(dt); result != QV_OK) {
            return result;
        }
    }
    // Indexed, with the size read each round, because a listener may append children during the
    // walk; that could invalidate an iterator, and the new ones are still reached.
    for (size_t i = 0; i < mChildren.size(); ++i) {
        if (QVResultEnum result = mChildren[i]->Update(dt); result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

QVResultEnum Widget::SetDisabled(bool disabled) {
    mDisabled = disabled;
    return PropagateDisabled();
}

QVResultEnum Widget::PropagateDisabled() {
    const bool disabled = IsDisabled();
    for (size_t i = 0; i < mChildren.size(); ++i) {
        Widget* child = mChildren[i];
        // A matching flag ends the walk for that whole branch. Disabling the parent of a child
        // that is disabled by itself flags and reports the child, but its children already carry
        // the flag and are skipped.
        if (child->mDisabledByAncestor == disabled) {
            continue;
        }
        child->mDisabledByAncestor = disabled;
        if (QVResultEnum result = child->ReportDisabled(disabled); result != QV_OK) {
            return result;
        }
        if (QVResultEnum result = child->PropagateDisabled(); result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

QVResultEnum Widget::ReportDisabled(bool disabled) {
    if (mListener == nullptr) {
        return QV_OK;
    }
    return mAltDisabledReport ? mListener->OnDisabledChangedAlt(disabled) : mListener->OnDisabledChanged(disabled);
}

// The flag is stored before the listener is called, so a failing listener does not undo it.
QVResultEnum Widget::SetHover(bool value, bool within) {
    (within ? mHoverWithin : mHovered) = value;
    if (mListener == nullptr) {
        return QV_OK;
    }
    return within ? mListener->OnHoverWithinChanged(value) : mListener->OnHoverChanged(value);
}

}  // namespace widget
