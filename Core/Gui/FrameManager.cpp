/*
 * Keeps a stack of frames, ordered from bottom to top as normal, overlay and modal, and shares out
 * input, updates and drawing among them. Pointer events go to the capturing widget if there is
 * one, otherwise down the stack through Route until a frame handles them or a modal frame ends the
 * search. Keys go to the active frame alone. Additions and removals can be queued and are applied
 * in Update, after the frames have been updated. Frames still in the stack are deleted along with
 * the manager.
 */
#include "Core/Gui/FrameManager.h"

#include "Core/Gui/Frame.h"

#include <algorithm>
#include <iterator>

namespace widget {

FrameManager::FrameManager() : base::Task(false, false, true, false) {}

FrameManager::~FrameManager() {
    DeleteAll();
    DeleteChildren();
    while (!mFrames.empty()) {
        Frame* frame = mFrames.front().frame;
        // The entry goes first so the loop advances whatever the frame does, and mManager is
        // cleared before the delete so that the frame's destructor does not call back into Drop.
        mFrames.erase(mFrames.begin());
        Forget(frame);
        frame->SetManager(nullptr);  // nothing can stop the teardown
        frame->mManager = nullptr;
        delete frame;
    }
}

bool FrameManager::Contains(const Frame* frame) const {
    return std::any_of(mFrames.begin(), mFrames.end(), [frame](const Entry& entry) { return entry.frame == frame; });
}

// Puts the frame on top of its own group. With a normal, an overlay and a modal frame in the
// stack, a new normal frame lands just below the overlay and a new overlay just below the modal
// one. When the top frame's mode does not outrank the new one, appending already keeps the order.
void FrameManager::Insert(Frame* frame, int mode) {
    const int topMode = mFrames.empty() ? FRAME_NORMAL : mFrames.back().mode;
    auto at = mFrames.end();
    if (mode == FRAME_NORMAL && topMode != FRAME_NORMAL) {
        at = std::find_if(mFrames.begin(), mFrames.end(), [](const Entry& e) { return e.mode != FRAME_NORMAL; });
    } else if (mode == FRAME_OVERLAY && topMode == FRAME_MODAL) {
        at = std::find_if(mFrames.begin(), mFrames.end(), [](const Entry& e) { return e.mode == FRAME_MODAL; });
    }
    mFrames.insert(at, {frame, mode});
}

QVResultEnum FrameManager::Attach(Frame* frame, int mode, bool activate) {
    // A frame already in the stack keeps its place and its mode; a repeated add can merely
    // activate it.
    if (!Contains(frame)) {
        Insert(frame, mode);
        frame->mManager = this;
        if (QVResultEnum result = frame->SetManager(this); result != QV_OK) {
            return result;
        }
    }
    return activate ? SetActiveFrame(frame) : QV_OK;
}

QVResultEnum FrameManager::AddFrame(Frame* frame, bool overlay, bool activate, bool deferred) {
    const int mode = overlay ? FRAME_OVERLAY : FRAME_NORMAL;
    // The stack stays as it is until Update, so QV_OK here means queued, and a failure to attach
    // is reported by Update instead.
    if (deferred) {
        mPendingAdds.push_back({frame, mode, activate});
        return QV_OK;
    }
    return Attach(frame, mode, activate);
}

QVResultEnum FrameManager::AddModalFrame(Frame* frame, bool deferred) {
    if (deferred) {
        mPendingAdds.push_back({frame, FRAME_MODAL, true});
        return QV_OK;
    }
    return Attach(frame, FRAME_MODAL, true);
}

// Clears the hover, active and capture pointers without calling SetActive or SetHoverWidget, so
// the frame gets no deactivation or hover change from here.
void FrameManager::Forget(Frame* frame) {
    if (mHoverFrame == frame) {
        mHoverFrame = nullptr;
    }
    if (mActive == frame) {
        mActive = nullptr;
    }
    DropCapture(frame);
}

void FrameManager::DropCapture(const Widget* widget) {
    if (mCapture.mWidget != nullptr && mCapture.mWidget->IsWithin(widget)) {
        // The widget's own flag has to be cleared while mCapture still points to it.
        mCapture.mWidget->SetHoldsCapture(false);
        mCapture.Reset();
    }
}

// Called from a frame's destructor. Both queues are purged as well, otherwise the next Update
// would apply an entry whose frame no longer exists.
void FrameManager::Drop(Frame* frame) {
    Forget(frame);
    std::erase_if(mFrames, [frame](const Entry& e) { return e.frame == frame; });
    std::erase_if(mPendingAdds, [frame](const PendingAdd& e) { return e.frame == frame; });
    std::erase_if(mPendingRemoves, [frame](const PendingRemove& e) { return e.frame == frame; });
}

QVResultEnum FrameManager::RemoveFrame(Frame* frame, bool remove, bool deferred) {
    if (deferred) {
        mPendingRemoves.push_back({frame, remove});
        return QV_OK;
    }
    if (!Contains(frame)) {
        const QVResultEnum result = RefreshHover();
        // An unknown frame is a failure even when the hover refresh succeeds; an error from the
        // refresh takes precedence.
        return result != QV_OK ? result : QV_FAIL;
    }
    Forget(frame);
    // A failure here leaves the frame in the stack with mManager still set, although its hover,
    // active and capture roles are already gone.
    if (QVResultEnum result = frame->SetManager(nullptr); result != QV_OK) {
        return result;
    }
    frame->mManager = nullptr;
    std::erase_if(mFrames, [frame](const Entry& e) { return e.frame == frame; });
    if (remove) {
        delete frame;
    }
    return QV_OK;
}

QVResultEnum FrameManager::RemoveAllFrames(bool remove, bool recursive) {
    if (!remove && !recursive) {
        mFrames.clear();
        return QV_OK;
    }
    while (!mFrames.empty()) {
        Frame* frame = mFrames.front().frame;
        Forget(frame);
        if (QVResultEnum result = frame->SetManager(nullptr); result != QV_OK) {
            return result;
        }
        frame->mManager = nullptr;
        // Erased before its widgets are removed and the frame is deleted, so the stack holds no
        // entry for a frame being torn down.
        mFrames.erase(mFrames.begin());
        if (recursive) {
            if (QVResultEnum result = frame->RemoveAll(remove, recursive); result != QV_OK) {
                return result;
            }
        }
        if (remove) {
            delete frame;
        }
    }
    return QV_OK;
}

QVResultEnum FrameManager::SetActiveFrame(Frame* frame) {
    if (frame == mActive) {
        return QV_OK;
    }
    if (mActive != nullptr) {
        if (QVResultEnum result = mActive->SetActive(false); result != QV_OK) {
            return result;
        }
    }
    // The old frame is deactivated first, and if that fails it stays the active one. The new frame
    // is recorded before its activation, so a handler that activates it again returns early.
    mActive = frame;
    return frame != nullptr ? frame->SetActive(true) : QV_OK;
}

QVResultEnum FrameManager::SetHoverFrame(Frame* frame) {
    if (frame == mHoverFrame) {
        return QV_OK;
    }
    if (mHoverFrame != nullptr) {
        // SetHoverWidget calls back into this method with the old frame. mHoverFrame must still
        // name that frame at this point, so that the nested call returns at once.
        if (QVResultEnum result = mHoverFrame->SetHoverWidget(nullptr); result != QV_OK) {
            return result;
        }
    }
    mHoverFrame = frame;
    return QV_OK;
}

QVResultEnum FrameManager::ClearHoverFrame() {
    if (mHoverFrame == nullptr) {
        return QV_OK;
    }
    const QVResultEnum result = mHoverFrame->SetHoverWidget(nullptr);
    // The frame is let go of even when one of its widgets reported an error.
    mHoverFrame = nullptr;
    return result;
}

void FrameManager::StartCapture(const MouseCapture& capture) {
    // The old holder's flag is cleared before the new one is set, so a widget that captures again
    // while holding the capture ends up with its flag on.
    if (mCapture.mWidget != nullptr) {
        mCapture.mWidget->SetHoldsCapture(false);
    }
    mCapture = capture;
    if (mCapture.mWidget != nullptr) {
        mCapture.mWidget->SetHoldsCapture(true);
    }
}

QVResultEnum FrameManager::ReleaseCapture(bool resend) {
    if (mCapture.mWidget != nullptr) {
        mCapture.mWidget->SetHoldsCapture(false);
    }
    // Has to precede the resend: RefreshHover replays the last pointer position as a move, which
    // would otherwise go to the old holder.
    mCapture.Reset();
    return resend ? RefreshHover() : QV_OK;
}

QVResultEnum FrameManager::RefreshHover() {
    return OnMouseMove(mPointer);
}

template <class HitTest>
QVResultEnum FrameManager::Route(HitTest hitTest, bool& handled) {
    handled = false;
    // Walks from the top frame down, rechecking the index because a handler can shrink the stack.
    // If the handler at index 4 leaves two frames, indexes 3 and 2 are skipped and the walk goes
    // on at 1.
    for (size_t i = mFrames.size(); i-- > 0;) {
        if (i >= mFrames.size()) {
            continue;  // a handler removed frames
        }
        // A copy, since a handler that changes the stack would invalidate a reference before the
        // mode is read below.
        const Entry entry = mFrames[i];
        bool frameHandled = false;
        if (QVResultEnum result = hitTest(entry.frame, frameHandled); result != QV_OK) {
            return result;
        }
        if (frameHandled) {
            handled = true;
            return QV_OK;
        }
        // A modal frame shields the frames below it: the event ends here with handled still false.
        if (entry.mode == FRAME_MODAL) {
            return QV_OK;
        }
    }
    return QV_OK;
}

QVResultEnum FrameManager::OnMouseDown(const math::Point2& point, int button) {
    SetPointer(point);
    if (mCapture.mWidget != nullptr) {
        return mCapture.SendMouseDown({point.x, point.y, 0.f}, button);
    }
    bool handled = false;
    if (QVResultEnum result = Route(
            [&](Frame* frame, bool& h) { return frame->HitTestMouseDown(point.x, point.y, button, h); }, handled);
        result != QV_OK || handled || mActive == nullptr) {
        return result;
    }
    // A press that no frame handled deactivates the active frame, unless that frame is modal.
    const auto entry =
        std::find_if(mFrames.begin(), mFrames.end(), [this](const Entry& e) { return e.frame == mActive; });
    if (entry != mFrames.end() && entry->mode == FRAME_MODAL) {
        return QV_OK;
    }
    Frame* active = mActive;
    mActive = nullptr;
    return active->SetActive(false);
}

QVResultEnum FrameManager::OnMouseUp(const math::Point2& point, int button) {
    SetPointer(point);
    if (mCapture.mWidget != nullptr) {
        return mCapture.SendMouseUp({point.x, point.y, 0.f}, button);
    }
    bool handled = false;
    return Route([&](Frame* frame, bool& h) { return frame->HitTestMouseUp(point.x, point.y, button, h); },
                 handled);
}

QVResultEnum FrameManager::OnMouseDoubleClick(const math::Point2& point, int button) {
    SetPointer(point);
    if (mCapture.mWidget != nullptr) {
        return mCapture.SendMouseDoubleClick({point.x, point.y, 0.f}, button);
    }
    bool handled = false;
    // Without a capture, frames receive a double click as another press. Unlike OnMouseDown, an
    // unhandled one leaves the active frame alone.
    return Route([&](Frame* frame, bool& h) { return frame->HitTestMouseDown(point.x, point.y, button, h); },
                 handled);
}

QVResultEnum FrameManager::OnMouseMove(const math::Point2& point) {
    SetPointer(point);
    if (mCapture.mWidget != nullptr) {
        return mCapture.SendMouseMove({point.x, point.y, 0.f});
    }
    bool handled = false;
    if (QVResultEnum result =
            Route([&](Frame* frame, bool& h) { return frame->HitTestMouseMove(point.x, point.y, h); }, handled);
        result != QV_OK || handled) {
        return result;
    }
    // Nothing under the pointer took the move, which includes a modal frame blocking those below,
    // so the old hover ends.
    return ClearHoverFrame();
}

QVResultEnum FrameManager::OnMouseDrag(const math::Point2& point) {
    SetPointer(point);
    if (mCapture.mWidget != nullptr) {
        return mCapture.SendMouseDrag({point.x, point.y, 0.f});
    }
    bool handled = false;
    if (QVResultEnum result =
            Route([&](Frame* frame, bool& h) { return frame->HitTestMouseDrag(point.x, point.y, h); }, handled);
        result != QV_OK || handled) {
        return result;
    }
    return ClearHoverFrame();
}

QVResultEnum FrameManager::OnMouseWheel(const math::Point2& point, int delta) {
    SetPointer(point);
    if (mCapture.mWidget != nullptr) {
        return mCapture.SendMouseWheel({point.x, point.y, 0.f}, delta);
    }
    bool handled = false;
    return Route([&](Frame* frame, bool& h) { return frame->HitTestMouseWheel(point.x, point.y, delta, h); },
                 handled);
}

QVResultEnum FrameManager::OnKeyDown(int key) {
    return mActive != nullptr ? mActive->OnKeyDown(key) : QV_OK;
}

QVResultEnum FrameManager::OnKeyUp(int key) {
    return mActive != nullptr ? mActive->OnKeyUp(key) : QV_OK;
}

QVResultEnum FrameManager::OnChar(char16_t character) {
    return mActive != nullptr ? mActive->OnChar(character) : QV_OK;
}

QVResultEnum FrameManager::OnTouchBegin(const std::vector<math::Point2>& touches) {
    // Touch is mapped to the mouse by its first point alone, as button 1. An empty list changes
    // nothing, not even the stored pointer.
    return touches.empty() ? QV_OK : OnMouseDown(touches.front(), 1);
}

QVResultEnum FrameManager::OnTouchMove(const std::vector<math::Point2>& touches) {
    // A moving touch counts as a drag, not as a plain move.
    return touches.empty() ? QV_OK : OnMouseDrag(touches.front());
}

QVResultEnum FrameManager::OnTouchEnd(const std::vector<math::Point2>& touches) {
    return touches.empty() ? QV_OK : OnMouseUp(touches.front(), 1);
}

QVResultEnum FrameManager::Update(float dt) {
    // Goes by index and rereads the size, because a frame's update may change the stack.
    for (size_t i = 0; i < mFrames.size(); ++i) {
        if (QVResultEnum result = mFrames[i].frame->Update(dt); result != QV_OK) {
            return result;
        }
    }
    // Adds come before removes, so a frame queued for both is attached and then taken out. The
    // other way round, the removal would fail on a frame not yet in the stack.
    if (QVResultEnum result = ApplyPendingAdds(); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = ApplyPendingRemoves(); result != QV_OK) {
        return result;
    }
    DeleteAll();
    return QV_OK;
}

QVResultEnum FrameManager::ApplyPendingAdds() {
    for (size_t i = 0; i < mPendingAdds.size(); ++i) {
        // Copied because attaching may queue further adds and move the vector's storage; those
        // later entries are still handled by this loop.
        const PendingAdd add = mPendingAdds[i];
        if (add.mode < FRAME_NORMAL || add.mode > FRAME_MODAL) {
            continue;
        }
        if (QVResultEnum result = Attach(add.frame, add.mode, add.mode == FRAME_MODAL || add.activate);
            result != QV_OK) {
            // Drops the entries done so far and the failing one, so it is not retried. A failure
            // at index 1 of 4 leaves two entries for the next Update.
            mPendingAdds.erase(mPendingAdds.begin(), mPendingAdds.begin() + static_cast<std::ptrdiff_t>(i + 1));
            return result;
        }
    }
    mPendingAdds.clear();
    return QV_OK;
}

QVResultEnum FrameManager::ApplyPendingRemoves() {
    for (size_t i = 0; i < mPendingRemoves.size(); ++i) {
        const PendingRemove remove = mPendingRemoves[i];
        if (QVResultEnum result = RemoveFrame(remove.frame, remove.remove, false); result != QV_OK) {
            mPendingRemoves.erase(mPendingRemoves.begin(),
                                  mPendingRemoves.begin() + static_cast<std::ptrdiff_t>(i + 1));
            return result;
        }
    }
    mPendingRemoves.clear();
    return QV_OK;
}

QVResultEnum FrameManager::Draw(render::Graphics* graphics) {
    // From bottom to top, so overlay and modal frames are painted over the normal ones.
    for (size_t i = 0; i < mFrames.size(); ++i) {
        if (QVResultEnum result = mFrames[i].frame->Draw(graphics); result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

}  // namespace widget
