#pragma once

#include "Core/Base/DeferredDeleteManager.h"
#include "Core/Base/Task.h"
#include "Core/Gui/MouseCapture.h"
#include "Core/Math/Point2.h"

#include <cstddef>
#include <vector>

namespace render {
class Graphics;
}

namespace widget {

class Frame;

// Frame modes in the stack: normal frames lie below overlays, overlays below modal frames.
enum : int {
    FRAME_NORMAL = 0,
    FRAME_OVERLAY = 1,
    FRAME_MODAL = 2,
};

// The stack of top-level frames: routes input to them from the top down (a modal frame ends the routing),
// keeps the active frame (keys), the hover frame and the mouse capture, updates and draws the frames, and
// applies deferred additions and removals at a safe point of its update. Its child tasks are the dialog
// effect players. Frames still in the stack are deleted with it.
class FrameManager : public base::Task, public base::DeferredDeleteManager {
public:
    FrameManager();
    ~FrameManager() override;

    // A frame already in the stack keeps its place (activate still makes it active).
    QVResultEnum AddFrame(Frame* frame, bool overlay, bool activate, bool deferred);
    QVResultEnum AddModalFrame(Frame* frame, bool deferred);
    // Not in the stack: hover is refreshed and the answer is QV_FAIL (or the refresh's failure).
    QVResultEnum RemoveFrame(Frame* frame, bool remove, bool deferred);
    // With either flag, every frame from the bottom up leaves the manager (recursive: its widget tree is torn
    // down; remove: it is deleted); with neither, the stack is emptied without telling anyone.
    QVResultEnum RemoveAllFrames(bool remove, bool recursive);
    QVResultEnum SetActiveFrame(Frame* frame);
    // The previous hover frame's hover widget is cleared.
    QVResultEnum SetHoverFrame(Frame* frame);

    void StartCapture(const MouseCapture& capture);
    // With resend, a move is re-sent at the pointer.
    QVResultEnum ReleaseCapture(bool resend);
    QVResultEnum RefreshHover();

    QVResultEnum OnMouseDown(const math::Point2& point, int button);
    QVResultEnum OnMouseUp(const math::Point2& point, int button);
    QVResultEnum OnMouseDoubleClick(const math::Point2& point, int button);
    QVResultEnum OnMouseMove(const math::Point2& point);
    QVResultEnum OnMouseDrag(const math::Point2& point);
    QVResultEnum OnMouseWheel(const math::Point2& point, int delta);
    QVResultEnum OnKeyDown(int key);
    QVResultEnum OnKeyUp(int key);
    QVResultEnum OnChar(char16_t character);
    // The first touch point stands for the mouse; an empty list changes nothing.
    QVResultEnum OnTouchBegin(const std::vector<math::Point2>& touches);
    QVResultEnum OnTouchMove(const std::vector<math::Point2>& touches);
    QVResultEnum OnTouchEnd(const std::vector<math::Point2>& touches);

    // The frames' widget trees bottom-up, then the pending additions, the pending removals and the deferred
    // deletions.
    QVResultEnum Update(float dt) override;
    QVResultEnum Draw(render::Graphics* graphics);

    Frame* GetActiveFrame() const { return mActive; }
    Frame* GetHoverFrame() const { return mHoverFrame; }
    const MouseCapture& GetCapture() const { return mCapture; }
    const math::Point2& GetPointer() const { return mPointer; }
    size_t GetFrameCount() const { return mFrames.size(); }
    // Bottom first.
    Frame* GetFrame(size_t index) const { return mFrames[index].frame; }
    int GetFrameMode(size_t index) const { return mFrames[index].mode; }
    bool Contains(const Frame* frame) const;

private:
    friend class Frame;

    struct Entry {
        Frame* frame;
        int mode;
    };
    struct PendingAdd {
        Frame* frame;
        int mode;
        bool activate;
    };
    struct PendingRemove {
        Frame* frame;
        bool remove;
    };

    QVResultEnum Attach(Frame* frame, int mode, bool activate);
    void Insert(Frame* frame, int mode);
    // Active, hover and the capture let go of the frame.
    void Forget(Frame* frame);
    // A frame being destroyed leaves the stack and the queues without anyone being told.
    void Drop(Frame* frame);
    // The capture, when held in the widget's subtree, ends without anyone being told.
    void DropCapture(const Widget* widget);
    QVResultEnum ApplyPendingAdds();
    QVResultEnum ApplyPendingRemoves();
    void SetPointer(const math::Point2& point) { mPointer = point; }
    // Offers an event to the frames from the top down; handled tells whether one of them took it.
    template <class HitTest>
    QVResultEnum Route(HitTest hitTest, bool& handled);
    QVResultEnum ClearHoverFrame();

    Frame* mActive = nullptr;
    Frame* mHoverFrame = nullptr;
    std::vector<Entry> mFrames;
    std::vector<PendingAdd> mPendingAdds;
    std::vector<PendingRemove> mPendingRemoves;
    MouseCapture mCapture;
    math::Point2 mPointer;
};

}  // namespace widget
