/*
 * Drives a button through a frame manager with scripted mouse events and checks the looks it asks
 * for, the clicks it reports and the state it keeps. Events enter at the manager, reach the button
 * through its hit layer, and end in a recording mediator and a recording listener that write to
 * one shared log. The order between looks and clicks can therefore be compared as one list. Looks
 * appear in the log as numbers: 0 normal, 1 hovered, 2 pressed.
 */
#include "Core/Gui/Button.h"
#include "Core/Gui/ButtonListener.h"
#include "Core/Gui/ButtonMediator.h"
#include "Core/Gui/Layer.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::Log;
using test::TestFrame;

// Writes every look it is asked to show; refuses the one in failOn.
class RecordingMediator : public widget::ButtonMediator {
public:
    explicit RecordingMediator(Log* log) : mLog(log) {}

    // The looks used here are 0 to 2, so -1 refuses none of them.
    int failOn = -1;

    // The look is logged before the answer is chosen, so a refused request shows up in the log as
    // well.
    QVResultEnum SetVisualState(int state) override {
        mLog->push_back("look " + std::to_string(state));
        return state == failOn ? QV_FAIL : QV_OK;
    }

private:
    Log* mLog;
};

class RecordingClicks : public widget::ButtonListener {
public:
    explicit RecordingClicks(Log* log) : mLog(log) {}

    QVResultEnum OnButtonClick(widget::Button*) override {
        mLog->push_back("click");
        return QV_OK;
    }

private:
    Log* mLog;
};

// A board over the screen holding a button at (10, 10, 50 x 20), its look kept by a recording mediator.
struct ButtonScreen {
    // Declared first because the board, the mediator and the click listener are built with its
    // address, and it is destroyed after them.
    Log log;
    widget::FrameManager manager;
    TestFrame board{"board", &log, {0, 0, 400, 300}};
    widget::Button button;
    RecordingMediator* mediator = new RecordingMediator(&log);
    RecordingClicks clicks{&log};

    ButtonScreen() {
        auto* layer = new layer::RectHitLayer;
        layer->SetRect({10, 10, 50, 20});
        // The layer reports its hits to the mediator, and Attach below ties the mediator to the
        // button, so both links are needed for a mouse event to reach it.
        layer->SetListener(mediator);
        button.SetLayer(layer, true);
        EXPECT_EQ(mediator->Attach(&button, true), QV_OK);
        button.SetButtonListener(&clicks);
        EXPECT_EQ(board.AddChild(&button), QV_OK);
        EXPECT_EQ(manager.AddFrame(&board, false, true, false), QV_OK);
        // Drops whatever the setup wrote, so a test starts with an empty log.
        log.clear();
    }

    // Sends the events: "m x y" move, "d x y" press, "g x y" drag, "u x y" release.
    void Play(const std::vector<std::string>& events) {
        for (const std::string& event : events) {
            float x = 0;
            float y = 0;
            char kind = 0;
            // An event has to yield all three values. A failed assertion leaves Play at once, so
            // the remaining events are not sent.
            ASSERT_EQ(std::sscanf(event.c_str(), "%c %f %f", &kind, &x, &y), 3);
            const math::Point2 at{x, y};
            // Any letter other than m, d and g is sent as a release.
            const QVResultEnum result = kind == 'm'   ? manager.OnMouseMove(at)
                                        : kind == 'd' ? manager.OnMouseDown(at, 1)
                                        : kind == 'g' ? manager.OnMouseDrag(at)
                                                      : manager.OnMouseUp(at, 1);
            ASSERT_EQ(result, QV_OK) << event;
        }
    }

    // Only the looks and clicks, in order.
    Log Looks() const {
        Log looks;
        for (const std::string& line : log) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. Lines written by the board are left out.
            if (line.rfind("look", 0) == 0 || line == "click") {
                looks.push_back(line);
            }
        }
        return looks;
    }
};

TEST(ButtonTest, PressAndReleaseClickOnlyOverTheButton) {
    struct Case {
        const char* name;
        std::vector<std::string> events;
        Log looks;
        int finalState;
    };
    // The button covers x 10 to 60 and y 10 to 30, and the board also covers (200, 200). Dragging
    // off a held button shows normal, and dragging back shows pressed again, not hovered. A
    // release over it shows hovered before the click is reported. In the last case the press went
    // to the board, so the release over the button gives no click.
    const Case cases[] = {
        {"press and release on it", {"m 20 20", "d 20 20", "u 25 22"}, {"look 1", "look 2", "look 1", "click"}, 1},
        {"press, drag off, release off", {"m 20 20", "d 20 20", "g 200 200", "u 200 200"},
         {"look 1", "look 2", "look 0"}, 0},
        {"press, drag off and back on, release", {"m 20 20", "d 20 20", "g 200 200", "g 30 20", "u 30 20"},
         {"look 1", "look 2", "look 0", "look 2", "look 1", "click"}, 1},
        {"press without a move first", {"d 20 20", "u 20 20"}, {"look 2", "look 1", "click"}, 1},
        {"press elsewhere, release on it", {"m 200 200", "d 200 200", "m 20 20", "u 20 20"}, {"look 1"}, 1},
    };
    for (const Case& c : cases) {
        // A new screen for each case keeps hover and capture from carrying over.
        ButtonScreen screen;
        screen.Play(c.events);
        EXPECT_EQ(screen.Looks(), c.looks) << c.name;
        EXPECT_EQ(screen.button.GetVisualState(), c.finalState) << c.name;
        EXPECT_FALSE(screen.button.HoldsCapture()) << c.name;
    }
}

TEST(ButtonTest, DisablingShowsNormalAndEnablingUnderThePointerShowsHovered) {
    ButtonScreen screen;
    screen.Play({"m 20 20"});
    ASSERT_EQ(screen.button.GetVisualState(), widget::BUTTON_HOVERED);

    // The board is disabled, not the button itself, so the state has to pass down to the child.
    ASSERT_EQ(screen.board.SetDisabled(true), QV_OK);
    EXPECT_EQ(screen.button.GetVisualState(), widget::BUTTON_NORMAL);
    screen.Play({"d 20 20", "u 20 20", "m 21 20"});
    EXPECT_EQ(screen.Looks(), (Log{"look 1", "look 0"})) << "a disabled button neither presses nor clicks";

    ASSERT_EQ(screen.board.SetDisabled(false), QV_OK);
    // No mouse event is sent after enabling, so the hover comes from the pointer position already
    // known.
    EXPECT_EQ(screen.button.GetVisualState(), widget::BUTTON_HOVERED) << "the pointer is still over it";
}

TEST(ButtonTest, ARefusedLookIsNotKept) {
    ButtonScreen screen;
    screen.mediator->failOn = widget::BUTTON_HOVERED;
    // Calls the manager directly because Play requires success, and the mediator's refusal has to
    // come back through the manager.
    EXPECT_EQ(screen.manager.OnMouseMove({20, 20}), QV_FAIL);
    EXPECT_EQ(screen.button.GetVisualState(), widget::BUTTON_NORMAL);

    screen.mediator->failOn = -1;
    // Had the refused hover been kept, leaving would have asked for look 0 and the log would show
    // it between the two requests for look 1.
    screen.Play({"m 200 200", "m 21 20"});
    EXPECT_EQ(screen.Looks(), (Log{"look 1", "look 1"})) << "leaving asks for nothing: normal was kept";
    EXPECT_EQ(screen.button.GetVisualState(), widget::BUTTON_HOVERED);
}

// Answers failures in order: the delegate first, and the listener is not reached then.
class FailingClick : public widget::ButtonDelegate {
public:
    explicit FailingClick(Log* log) : mLog(log) {}
    QVResultEnum Invoke(widget::Button*) override {
        mLog->push_back("delegate");
        return QV_FAIL;
    }

private:
    Log* mLog;
};

TEST(ButtonTest, ClickCallsTheDelegateBeforeTheListenerAndStopsAtAFailure) {
    ButtonScreen screen;
    // Without a delegate the click goes straight to the listener. The second call below adds
    // "delegate" but no second "click", which shows that the failure ended it.
    ASSERT_EQ(screen.button.Click(), QV_OK);
    screen.button.SetClickDelegate(widget::ButtonDelegatePtr(new FailingClick(&screen.log)));
    EXPECT_EQ(screen.button.Click(), QV_FAIL);
    EXPECT_EQ(screen.log, (Log{"click", "delegate"}));
}

TEST(ButtonTest, AButtonClassIdDerivesFromTheWidgetRoot) {
    widget::Button button;
    // A depth of 1 places the button's type one step below the widget root.
    EXPECT_EQ(button.GetTypeId().GetDepth(), 1);
    EXPECT_FALSE(button.GetTypeId() == widget::Widget::TypeId());
    EXPECT_TRUE(button.CapturesOnPress());
}

}  // namespace
