/*
 * Implements a top-level widget that tracks its own hover and focus and links its widgets to the
 * frame manager. Pointer events enter through the HitTest methods, which pass them to the frame's
 * layer, while keys go straight to the focus widget's listener. Hover changes run through
 * SetHoverWidget, which also tells the manager which frame holds the hover. Widgets that leave or
 * die must be let go of first: ForgetSubtree does so with notifications, Drop silently.
 */
#include "Core/Gui/Frame.h"

#include "Core/Gui/FrameManager.h"
#include "Core/Gui/RectHitLayer.h"
#include "Core/Gui/WidgetListener.h"

#include <array>
#include <cstddef>

namespace widget {

namespace {

// Bounds the fixed arrays used for a hover change; ancestors beyond this depth are not collected.
constexpr size_t kMaxDepth = 256;
using Chain = std::array<Widget*, kMaxDepth>;

// The widget's ancestors, nearest first.
size_t Ancestors(const Widget* widget, Chain& chain) {
    size_t count = 0;
    for (Widget* up = widget != nullptr ? widget->GetParent() : nullptr; up != nullptr && count < kMaxDepth;
         up = up->GetParent()) {
        chain[count++] = up;
    }
    return count;
}

}  // namespace

Frame::Frame() : mHitLayer(new layer::RectHitLayer), mFocus(this) {
    mFrame = this;
    SetLayer(mHitLayer, true);
}

// The manager clears mManager before it deletes a frame itself, so Drop runs just for a frame
// deleted from elsewhere.
Frame::~Frame() {
    if (mManager != nullptr) {
        mManager->Drop(this);
    }
    for (Widget* child : mChildren) {
        child->ForgetFrame();
    }
}

void Frame::Drop(Widget* widget) {
    if (mHover != nullptr && mHover->IsWithin(widget)) {
        mHover = nullptr;
    }
    if (mFocus != nullptr && mFocus->IsWithin(widget)) {
        mFocus = this;
    }
    if (mManager != nullptr) {
        mManager->DropCapture(widget);
    }
}

QVResultEnum Frame::SetActive(bool active) {
    if (active == mActive) {
        return QV_OK;
    }
    // Set before the virtual call, so a handler that asks for the same state again returns at once
    // instead of recursing.
    mActive = active;
    return active ? OnActivated() : OnDeactivated();
}

QVResultEnum Frame::OnActivated() {
    return QV_OK;
}

QVResultEnum Frame::OnDeactivated() {
    return QV_OK;
}

QVResultEnum Frame::SetHoverWidget(Widget* widget) {
    Widget* old = mHover;
    if (widget == old) {
        return QV_OK;
    }
    Chain newChain;
    Chain oldChain;
    size_t newCount = Ancestors(widget, newChain);
    size_t oldCount = Ancestors(old, oldChain);
    // The chains run from nearest to outermost, so shared ancestors are stripped from the back.
    // Moving from A in panel P to B in panel Q of one frame compares {P, frame} with {Q, frame}:
    // the frame drops out, A and P lose their state, and B and Q gain it.
    while (newCount > 0 && oldCount > 0 && newChain[newCount - 1] == oldChain[oldCount - 1]) {
        --newCount;
        --oldCount;
    }
    if (old != nullptr) {
        if (QVResultEnum result = old->SetHover(false, false); result != QV_OK) {
            return result;
        }
    }
    for (size_t i = 0; i < oldCount; ++i) {
        if (QVResultEnum result = oldChain[i]->SetHover(false, true); result != QV_OK) {
            return result;
        }
    }
    mHover = widget;
    // Comes after the old widgets were told and before the new ones: if another frame held the
    // hover, the manager clears it here, so its widgets leave before these enter.
    if (mManager != nullptr) {
        if (QVResultEnum result = mManager->SetHoverFrame(this); result != QV_OK) {
            return result;
        }
    }
    if (widget != nullptr) {
        if (QVResultEnum result = widget->SetHover(true, false); result != QV_OK) {
            return result;
        }
    }
    for (size_t i = 0; i < newCount; ++i) {
        if (QVResultEnum result = newChain[i]->SetHover(true, true); result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

QVResultEnum Frame::ForgetSubtree(Widget* root) {
    if (mFocus != nullptr && mFocus->IsWithin(root)) {
        mFocus = this;
    }
    if (mManager != nullptr) {
        if (Widget* holder = mManager->GetCapture().mWidget; holder != nullptr && holder->IsWithin(root)) {
            // No resend: a replayed mouse move could put the hover back into the subtree that is
            // about to leave.
            if (QVResultEnum result = mManager->ReleaseCapture(false); result != QV_OK) {
                return result;
            }
        }
    }
    return mHover != nullptr && mHover->IsWithin(root) ? SetHoverWidget(nullptr) : QV_OK;
}

void Frame::SetHitRect(const math::RectF& rect) {
    mHitLayer->SetRect(rect);
}

QVResultEnum Frame::Draw(render::Graphics* graphics) {
    return GetLayer() != nullptr ? GetLayer()->Draw(graphics) : QV_OK;
}

QVResultEnum Frame::OnKeyDown(int key) {
    // The event is not passed up to the focus widget's ancestors; without a focus widget or
    // listener it counts as a success.
    WidgetListener* listener = mFocus != nullptr ? mFocus->GetListener() : nullptr;
    return listener != nullptr ? listener->OnKeyDown(key) : QV_OK;
}

QVResultEnum Frame::OnKeyUp(int key) {
    WidgetListener* listener = mFocus != nullptr ? mFocus->GetListener() : nullptr;
    return listener != nullptr ? listener->OnKeyUp(key) : QV_OK;
}

QVResultEnum Frame::OnChar(char16_t character) {
    WidgetListener* listener = mFocus != nullptr ? mFocus->GetListener() : nullptr;
    return listener != nullptr ? listener->OnChar(character) : QV_OK;
}

QVResultEnum Frame::HitTestMouseDown(float x, float y, int button, bool& handled) {
    // Without a layer, handled keeps the value the caller gave it.
    return GetLayer() != nullptr ? GetLayer()->DispatchMouseDown({x, y, 0.f}, {button}, handled) : QV_OK;
}

QVResultEnum Frame::HitTestMouseUp(float x, float y, int button, bool& handled) {
    return GetLayer() != nullptr ? GetLayer()->DispatchMouseUp({x, y, 0.f}, {button}, handled) : QV_OK;
}

QVResultEnum Frame::HitTestMouseMove(float x, float y, bool& handled) {
    return GetLayer() != nullptr ? GetLayer()->DispatchMouseMove({x, y, 0.f}, {}, handled) : QV_OK;
}

QVResultEnum Frame::HitTestMouseDrag(float x, float y, bool& handled) {
    return GetLayer() != nullptr ? GetLayer()->DispatchMouseDrag({x, y, 0.f}, {}, handled) : QV_OK;
}

QVResultEnum Frame::HitTestMouseWheel(float x, float y, int delta, bool& handled) {
    return GetLayer() != nullptr
               ? GetLayer()->DispatchMouseWheel({x, y, 0.f}, {static_cast<int16_t>(delta)}, handled)
               : QV_OK;
}

}  // namespace widget
