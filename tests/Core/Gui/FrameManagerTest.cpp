/*
 * Drives a FrameManager with additions, removals, updates and mouse or touch input, and compares
 * what the frames and widgets wrote to a shared log with the exact expected sequence. Requests are
 * either applied at once or queued until Update, which first updates the frames in the stack and
 * then works through the queue. Input goes to the widget holding the capture if there is one,
 * otherwise to the frames. Many tests clear the log after their setup, so that only the events
 * under test are compared.
 */
#include "Core/Gui/Layer.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::Log;
using test::TestFrame;
using test::TestWidget;

// Names the manager's frames from the bottom of the stack to the top. The vectors frames and names
// run in parallel, and a frame that is not in frames is left out of the result instead of being
// reported.
std::vector<std::string> Stack(const widget::FrameManager& manager, const std::vector<TestFrame*>& frames,
                               const std::vector<std::string>& names) {
    std::vector<std::string> stack;
    for (size_t i = 0; i < manager.GetFrameCount(); ++i) {
        for (size_t j = 0; j < frames.size(); ++j) {
            if (manager.GetFrame(i) == frames[j]) {
                stack.push_back(names[j]);
            }
        }
    }
    return stack;
}

TEST(FrameManagerTest, FramesKeepNormalBelowOverlayBelowModal) {
    struct Step {
        const char* frame;
        int mode;
        // The whole stack expected after this step, bottom first. Each addition goes to the top of
        // its own group: N2 comes after the modal M1 in time but lands directly above N1.
        std::vector<std::string> stack;
    };
    const Step steps[] = {
        {"N1", widget::FRAME_NORMAL, {"N1"}},
        {"O1", widget::FRAME_OVERLAY, {"N1", "O1"}},
        {"O2", widget::FRAME_OVERLAY, {"N1", "O1", "O2"}},
        {"M1", widget::FRAME_MODAL, {"N1", "O1", "O2", "M1"}},
        {"N2", widget::FRAME_NORMAL, {"N1", "N2", "O1", "O2", "M1"}},
        {"O3", widget::FRAME_OVERLAY, {"N1", "N2", "O1", "O2", "O3", "M1"}},
        {"M2", widget::FRAME_MODAL, {"N1", "N2", "O1", "O2", "O3", "M1", "M2"}},
        {"O4", widget::FRAME_OVERLAY, {"N1", "N2", "O1", "O2", "O3", "O4", "M1", "M2"}},
    };
    Log log;
    widget::FrameManager manager;
    std::vector<std::unique_ptr<TestFrame>> owned;
    std::vector<TestFrame*> frames;
    std::vector<std::string> names;
    for (const Step& step : steps) {
        owned.push_back(std::make_unique<TestFrame>(step.frame, &log));
        frames.push_back(owned.back().get());
        names.push_back(step.frame);
        // The last argument of both calls is false, so the frame enters the stack at once and can
        // be checked without an Update. A modal frame has no activation argument, yet it becomes
        // active.
        const QVResultEnum result = step.mode == widget::FRAME_MODAL
                                        ? manager.AddModalFrame(frames.back(), false)
                                        : manager.AddFrame(frames.back(), step.mode == widget::FRAME_OVERLAY, false, false);
        ASSERT_EQ(result, QV_OK);
        EXPECT_EQ(Stack(manager, frames, names), step.stack) << step.frame;
    }
    // Index 6 is M2. O4 was added after it, but without asking for activation, so it did not take
    // over.
    EXPECT_EQ(manager.GetActiveFrame(), frames[6]) << "the last modal frame added";

    // N1 is added twice more, once at once as an overlay and once through the queue. Both succeed
    // without effect: the count stays at 8 and N1 stays at the bottom, not among the overlays.
    ASSERT_EQ(manager.AddFrame(frames[0], true, false, false), QV_OK);
    ASSERT_EQ(manager.AddFrame(frames[0], false, false, true), QV_OK);
    ASSERT_EQ(manager.Update(0), QV_OK);
    EXPECT_EQ(manager.GetFrameCount(), steps[7].stack.size()) << "a frame enters the stack once";
    EXPECT_EQ(manager.GetFrame(0), frames[0]);
}

// A root board over the whole screen with a button, and a modal dialog in the middle.
struct Screen {
    Log log;
    // Declared before the frames, so it is destroyed after them. In the reverse order its
    // destructor would delete the frames it still held, and these are members, not heap objects.
    widget::FrameManager manager;
    TestFrame board{"board", &log, {0, 0, 400, 300}};
    TestFrame dialog{"dialog", &log, {100, 100, 200, 100}};
    TestWidget button{"button", &log, {10, 10, 50, 20}};

    Screen() {
        // EXPECT is used here because the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(board.AddChild(&button.widget), QV_OK);
        // Queued and with activation, so the board is in the stack and active only after the
        // Update below.
        EXPECT_EQ(manager.AddFrame(&board, false, true, true), QV_OK);
        EXPECT_EQ(manager.Update(0), QV_OK);
        log.clear();
    }
};

TEST(FrameManagerTest, AModalFrameSwallowsWhatItDoesNotTake) {
    Screen screen;
    ASSERT_EQ(screen.manager.AddModalFrame(&screen.dialog, true), QV_OK);
    ASSERT_EQ(screen.manager.Update(0), QV_OK);
    // The dialog has no update of its own in this log because the queue is handled after the
    // updates. The old active frame is told before the new one.
    EXPECT_EQ(screen.log, (Log{"board update", "button update", "dialog added", "board deactivated",
                               "dialog activated"}));
    screen.log.clear();

    // The point lies inside the button (10..60 x 10..30) and outside the dialog (100..300 x
    // 100..200).
    ASSERT_EQ(screen.manager.OnMouseDown({20, 20}, 1), QV_OK);
    EXPECT_TRUE(screen.log.empty()) << "the board's button below the dialog is not tried";
    EXPECT_EQ(screen.manager.GetActiveFrame(), &screen.dialog) << "and the dialog stays active";
    ASSERT_EQ(screen.manager.OnMouseDown({150, 150}, 1), QV_OK);
    EXPECT_EQ(screen.log, (Log{"dialog press 150,150"}));
}

// Neither frame asks for activation, so the first press finds none active. The frames cover x
// 0..100 and 200..300, which leaves 150 in the gap between them.
TEST(FrameManagerTest, APressOnEmptySpaceDeactivatesTheActiveFrame) {
    Log log;
    widget::FrameManager manager;
    TestFrame left("left", &log, {0, 0, 100, 100});
    TestFrame right("right", &log, {200, 0, 100, 100});
    ASSERT_EQ(manager.AddFrame(&left, false, false, false), QV_OK);
    ASSERT_EQ(manager.AddFrame(&right, false, false, false), QV_OK);
    log.clear();
    ASSERT_EQ(manager.OnMouseDown({250, 50}, 1), QV_OK);
    ASSERT_EQ(manager.OnMouseDown({50, 50}, 1), QV_OK);
    ASSERT_EQ(manager.OnMouseDown({150, 50}, 1), QV_OK);
    // A frame is activated before it gets the press that activated it, and the one losing its
    // place is deactivated before that.
    EXPECT_EQ(log, (Log{"right activated", "right press 250,50", "right deactivated", "left activated",
                        "left press 50,50", "left deactivated"}));
    EXPECT_EQ(manager.GetActiveFrame(), nullptr);
}

TEST(FrameManagerTest, ACaptureTakesEveryEventUntilTheRelease) {
    Screen screen;
    screen.button.widget.SetCapturesOnPress(true);
    // Puts the hover on the board first; without it the drag below would have no hover to take
    // away.
    ASSERT_EQ(screen.manager.OnMouseMove({300, 250}), QV_OK);
    ASSERT_EQ(screen.manager.OnMouseDown({20, 20}, 1), QV_OK);
    ASSERT_TRUE(screen.button.widget.HoldsCapture());
    screen.log.clear();

    ASSERT_EQ(screen.manager.OnMouseDrag({390, 290}), QV_OK);
    // The capture holder gets the drag first and the hover is worked out afterwards. The point is
    // still on the board (400 x 300), but while the button holds the capture only its layers count
    // for the hover.
    EXPECT_EQ(screen.log, (Log{"button captured drag 390,290", "board unhover"})) << "far outside the button";
    EXPECT_EQ(screen.board.GetHoverWidget(), nullptr) << "no layer of the button took the drag";
    screen.log.clear();
    ASSERT_EQ(screen.manager.OnMouseUp({30, 25}, 1), QV_OK);
    // The release point is inside the button, so once the capture is gone the hover search finds
    // it.
    EXPECT_EQ(screen.log, (Log{"button captured up 30,25", "button hover", "board within"}))
        << "released, and the hover refreshed";
    EXPECT_FALSE(screen.button.widget.HoldsCapture());
    EXPECT_EQ(screen.manager.GetCapture().mWidget, nullptr);
}

TEST(FrameManagerTest, ACapturingWidgetWithoutAListenerLetsGoOnRelease) {
    Screen screen;
    // With no listener to answer the release, the widget has to give up the capture by itself.
    screen.button.widget.SetListener(nullptr);
    screen.button.widget.SetCapturesOnPress(true);
    ASSERT_EQ(screen.manager.OnMouseDown({20, 20}, 1), QV_OK);
    ASSERT_TRUE(screen.button.widget.HoldsCapture());
    ASSERT_EQ(screen.manager.OnMouseUp({20, 20}, 1), QV_OK);
    EXPECT_EQ(screen.manager.GetCapture().mWidget, nullptr);
    screen.log.clear();
    ASSERT_EQ(screen.manager.OnMouseDown({200, 200}, 1), QV_OK);
    EXPECT_EQ(screen.log, (Log{"board press 200,200"})) << "the mouse reaches the frames again";
}

TEST(FrameManagerTest, RemovingAFrameReleasesItsWidgetsCapture) {
    Screen screen;
    screen.button.widget.SetCapturesOnPress(true);
    ASSERT_EQ(screen.manager.OnMouseDown({20, 20}, 1), QV_OK);
    // Removed at once and not deleted, since the board is a member of the screen. Its child's
    // capture, the active frame and its link to the manager must all be gone when the call
    // returns.
    ASSERT_EQ(screen.manager.RemoveFrame(&screen.board, false, false), QV_OK);
    EXPECT_EQ(screen.manager.GetCapture().mWidget, nullptr);
    EXPECT_FALSE(screen.button.widget.HoldsCapture());
    EXPECT_EQ(screen.manager.GetActiveFrame(), nullptr);
    EXPECT_EQ(screen.board.GetManager(), nullptr);
}

TEST(FrameManagerTest, QueuedRemovalsApplyAfterTheUpdates) {
    Log log;
    bool deleted = false;
    widget::FrameManager manager;
    // On the heap because its removal asks for deletion. The pointer dangles after the Update, so
    // the test looks at the deleted flag instead.
    auto* leaving = new TestFrame("leaving", &log, {}, &deleted);
    TestFrame staying("staying", &log);
    ASSERT_EQ(manager.AddFrame(leaving, false, false, false), QV_OK);
    ASSERT_EQ(manager.AddFrame(&staying, false, false, false), QV_OK);

    // The frame asks for its own removal while it is being updated.
    struct SelfRemoval : test::RecordingWidgetListener {
        using RecordingWidgetListener::RecordingWidgetListener;
        widget::Frame* frame = nullptr;
        // The first true asks for deletion, the second queues the request. Queueing matters: the
        // frame would otherwise be deleted in the middle of its own update. This override writes
        // nothing, which is why the log has no update line for the frame.
        QVResultEnum OnUpdate(float) override { return frame->GetManager()->RemoveFrame(frame, true, true); }
    } removal("leaving", &log);
    removal.frame = leaving;
    leaving->SetListener(&removal);
    log.clear();

    ASSERT_EQ(manager.Update(0), QV_OK);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log, (Log{"staying update", "leaving removed"})) << "the stack did not change during the updates";
    EXPECT_EQ(manager.GetFrameCount(), 1u);

    ASSERT_EQ(manager.RemoveFrame(&staying, false, true), QV_OK);
    ASSERT_EQ(manager.RemoveFrame(&staying, false, true), QV_OK);
    // Both removals were accepted when queued, because a queued request is not checked until it is
    // applied. The first then empties the stack and the second fails.
    EXPECT_EQ(manager.Update(0), QV_FAIL) << "the second removal finds no frame";
    EXPECT_EQ(manager.GetFrameCount(), 0u);
    EXPECT_EQ(manager.Update(0), QV_OK) << "both requests left the queue";
}

TEST(FrameManagerTest, AFailingQueuedAdditionKeepsTheLaterRequests) {
    Log log;
    widget::FrameManager manager;
    TestFrame first("first", &log), failing("failing", &log), later("later", &log);
    // Makes the listener fail on its added notification, which comes after the frame has been put
    // into the stack.
    failing.listener.failOn = "added";
    ASSERT_EQ(manager.AddFrame(&first, false, false, true), QV_OK);
    ASSERT_EQ(manager.AddFrame(&failing, false, true, true), QV_OK);
    ASSERT_EQ(manager.AddFrame(&later, false, false, true), QV_OK);

    // The update ends at the failing request, so later is not tried in this round.
    EXPECT_EQ(manager.Update(0), QV_FAIL);
    EXPECT_EQ(manager.GetFrameCount(), 2u) << "the frame whose attachment failed stays as it was inserted";
    EXPECT_EQ(manager.GetActiveFrame(), nullptr) << "the failure came before the activation";
    EXPECT_FALSE(manager.Contains(&later));
    ASSERT_EQ(manager.Update(0), QV_OK);
    EXPECT_TRUE(manager.Contains(&later)) << "the request after the failure stayed queued";
}

TEST(FrameManagerTest, TheFramesLeftAreDeletedWithTheManager) {
    // The log and both flags live outside the inner block, since the frames still write to them
    // while the manager is being destroyed.
    Log log;
    bool firstDeleted = false;
    bool secondDeleted = false;
    {
        widget::FrameManager manager;
        ASSERT_EQ(manager.AddFrame(new TestFrame("a", &log, {}, &firstDeleted), false, false, false), QV_OK);
        ASSERT_EQ(manager.AddModalFrame(new TestFrame("b", &log, {}, &secondDeleted), false), QV_OK);
        // Leaves only what the destructor causes: every frame gets its removed notification, from
        // the bottom of the stack up.
        log.clear();
    }
    EXPECT_TRUE(firstDeleted);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(log, (Log{"a removed", "b removed"}));
}

TEST(FrameManagerTest, TouchesStandForTheMouseByTheirFirstPoint) {
    Screen screen;
    // The second point, (200, 200), lies on the board outside the button and must leave no trace
    // in the log. A touch without points is accepted and does nothing.
    ASSERT_EQ(screen.manager.OnTouchBegin({{20, 20}, {200, 200}}), QV_OK);
    ASSERT_EQ(screen.manager.OnTouchBegin({}), QV_OK);
    ASSERT_EQ(screen.manager.OnTouchEnd({{25, 20}}), QV_OK);
    EXPECT_EQ(screen.log, (Log{"button press 20,20", "button release 25,20"}));
    EXPECT_EQ(screen.manager.GetPointer().x, 25.f);
}

}  // namespace
