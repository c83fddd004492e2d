/*
 * Drives small widget trees through a frame and its manager and compares the notifications with an
 * exact expected sequence. The widgets and the frame write into one log, so the order between them
 * is checked as well as the events. A test clears the log just before the step it looks at, so
 * that what remains comes from that step alone. Besides the log, the tests ask the frame and the
 * manager for the hover, focus and capture they hold, above all after a widget has left the tree.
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

// A frame F in a manager, holding P { W1, W2 } and Q { D { E } }.
struct Tree {
    // Members are destroyed in reverse order, so the log and the manager, declared first, outlive
    // the frame and the widgets.
    Log log;
    widget::FrameManager manager;
    TestFrame frame{"F", &log, {0, 0, 400, 300}};
    // The rectangles are not relative to the parent: Q, D and E all start at x 200, so the point
    // 205,5 lies in all three.
    TestWidget p{"P", &log, {0, 0, 100, 100}}, w1{"W1", &log, {0, 0, 50, 50}}, w2{"W2", &log, {50, 0, 50, 50}};
    TestWidget q{"Q", &log, {200, 0, 100, 100}}, d{"D", &log, {200, 0, 50, 50}}, e{"E", &log, {200, 0, 20, 20}};

    Tree() {
        // A constructor cannot hold gtest's ASSERT macros, which return from the function, so the
        // steps use EXPECT.
        EXPECT_EQ(manager.AddFrame(&frame, false, true, false), QV_OK);
        EXPECT_EQ(frame.AddChild(&p.widget), QV_OK);
        EXPECT_EQ(p.widget.AddChild(&w1.widget), QV_OK);
        EXPECT_EQ(p.widget.AddChild(&w2.widget), QV_OK);
        EXPECT_EQ(frame.AddChild(&q.widget), QV_OK);
        EXPECT_EQ(q.widget.AddChild(&d.widget), QV_OK);
        EXPECT_EQ(d.widget.AddChild(&e.widget), QV_OK);
        log.clear();
    }
};

TEST(WidgetTest, AddingAndRemovingASubtreeTellsEveryWidgetInOrder) {
    Log log;
    widget::FrameManager manager;
    TestFrame frame("F", &log);
    ASSERT_EQ(manager.AddFrame(&frame, false, false, false), QV_OK);
    EXPECT_EQ(log, (Log{"F added"}));
    TestWidget a("A", &log), b("B", &log);
    ASSERT_EQ(a.widget.AddChild(&b.widget), QV_OK);
    log.clear();

    // The subtree is walked twice, parent before child: both widgets hear "attached" before either
    // hears "added".
    ASSERT_EQ(frame.AddChild(&a.widget), QV_OK);
    EXPECT_EQ(log, (Log{"A attached", "B attached", "A added", "B added"}));
    EXPECT_EQ(b.widget.GetFrame(), &frame);
    EXPECT_EQ(a.widget.GetLayer()->GetParent(), frame.GetLayer());

    log.clear();
    // Leaving swaps the two walks but keeps the parent first in each: the manager's "removed"
    // reaches A and B before the first "detached".
    ASSERT_EQ(frame.Remove(&a.widget), QV_OK);
    EXPECT_EQ(log, (Log{"A removed", "B removed", "A detached", "B detached"}));
    EXPECT_EQ(b.widget.GetFrame(), nullptr);
    EXPECT_EQ(a.widget.GetParent(), nullptr);
    EXPECT_EQ(a.widget.GetLayer()->GetParent(), nullptr);

    log.clear();
    EXPECT_EQ(frame.Remove(&a.widget), QV_FAIL) << "not a child";
    EXPECT_TRUE(log.empty());
}

TEST(WidgetTest, RemovalGoesOnAfterAFailingDetach) {
    Tree tree;
    // Only D's answer to "detached" fails. The "removed" walk has already passed D and E by then,
    // so the one thing lost is E's "detached"; the unlinking still happens and Remove answers
    // QV_OK.
    tree.d.listener.failOn = "detached";
    EXPECT_EQ(tree.q.widget.Remove(&tree.d.widget), QV_OK);
    EXPECT_EQ(tree.log, (Log{"D removed", "E removed", "D detached"})) << "the failure cuts the detaching short";
    EXPECT_TRUE(tree.q.widget.GetChildren().empty());
    EXPECT_EQ(tree.d.widget.GetParent(), nullptr);
    EXPECT_EQ(tree.d.widget.GetLayer()->GetParent(), nullptr);
}

TEST(WidgetTest, DisabledStatePassesDownToWhereItChanges) {
    Log log;
    TestWidget a("A", &log), b("B", &log), c("C", &log), late("L", &log);
    ASSERT_EQ(a.widget.AddChild(&b.widget), QV_OK);
    ASSERT_EQ(b.widget.AddChild(&c.widget), QV_OK);
    EXPECT_TRUE(log.empty()) << "added under enabled parents";

    struct Step {
        const char* what;
        TestWidget* widget;
        bool disabled;
        Log told;
    };
    // The steps build on each other, so their order matters. A listener is told of the state
    // coming from above, not of its widget's own flag: in the third step B hears "enabled" while
    // its own flag still keeps C disabled.
    const Step steps[] = {
        {"A disabled: its own listener is not told", &a, true, {"B disabled", "C disabled"}},
        {"B disabled too: C already is, and B is not told of its own choice", &b, true, {}},
        {"A enabled: B stays disabled by itself, so C is left alone", &a, false, {"B enabled"}},
        {"B enabled", &b, false, {"C enabled"}},
    };
    for (const Step& step : steps) {
        log.clear();
        ASSERT_EQ(step.widget->widget.SetDisabled(step.disabled), QV_OK);
        EXPECT_EQ(log, step.told) << step.what;
    }

    a.widget.SetDisabled(true);
    log.clear();
    ASSERT_EQ(a.widget.AddChild(&late.widget), QV_OK);
    EXPECT_EQ(log, (Log{"L disabled"})) << "added under a disabled parent: told once";
    log.clear();
    ASSERT_EQ(a.widget.Remove(&late.widget), QV_OK);
    EXPECT_EQ(log, (Log{"L enabled"}));
    EXPECT_FALSE(late.widget.IsDisabled());
}

TEST(WidgetTest, HoverMovesTellOnlyTheWidgetsWhoseStateChanges) {
    Tree tree;
    struct Step {
        const char* what;
        widget::Widget* to;
        Log told;
    };
    // The old branch is left from the bottom up, then the new one is entered from the bottom up,
    // and ancestors common to both stay silent. From W2 to E, P loses "within" and D and Q gain
    // it, while F is above both and hears nothing. "Within" counts only hover below a widget, so
    // moving from E to D gives D both "unwithin" and "hover".
    const Step steps[] = {
        {"onto W1", &tree.w1.widget, {"W1 hover", "P within", "F within"}},
        {"to the sibling", &tree.w2.widget, {"W1 unhover", "W2 hover"}},
        {"the same again", &tree.w2.widget, {}},
        {"to a deep widget of the other branch", &tree.e.widget,
         {"W2 unhover", "P unwithin", "E hover", "D within", "Q within"}},
        {"to the parent", &tree.d.widget, {"E unhover", "D unwithin", "D hover"}},
        {"off every widget", nullptr, {"D unhover", "Q unwithin", "F unwithin"}},
    };
    for (const Step& step : steps) {
        tree.log.clear();
        ASSERT_EQ(tree.frame.SetHoverWidget(step.to), QV_OK) << step.what;
        EXPECT_EQ(tree.log, step.told) << step.what;
    }
    // The frame remains the manager's hover frame even though its last hover widget was null.
    EXPECT_EQ(tree.manager.GetHoverFrame(), &tree.frame);
}

TEST(WidgetTest, KeysGoToTheFocusWidgetOrTheFrame) {
    Tree tree;
    // No focus widget has been set yet, so the first key lands on the frame; the second goes to E
    // alone.
    ASSERT_EQ(tree.manager.OnKeyDown(65), QV_OK);
    tree.frame.SetFocusWidget(&tree.e.widget);
    ASSERT_EQ(tree.manager.OnKeyDown(66), QV_OK);
    EXPECT_EQ(tree.log, (Log{"F key 65", "E key 66"}));
}

TEST(WidgetTest, APressOnADisabledWidgetOnlyActivatesItsFrame) {
    Tree tree;
    tree.e.widget.SetCapturesOnPress(true);
    tree.q.widget.SetDisabled(true);
    // With no active frame, the press has an activation to show. The second press below finds F
    // already active, so it logs no such line.
    ASSERT_EQ(tree.manager.SetActiveFrame(nullptr), QV_OK);
    tree.log.clear();
    ASSERT_EQ(tree.manager.OnMouseDown({205, 5}, 1), QV_OK);
    EXPECT_EQ(tree.log, (Log{"F activated"}));
    EXPECT_EQ(tree.manager.GetCapture().mWidget, nullptr);

    tree.q.widget.SetDisabled(false);
    tree.log.clear();
    ASSERT_EQ(tree.manager.OnMouseDown({205, 5}, 1), QV_OK);
    EXPECT_EQ(tree.log, (Log{"E press 205,5"})) << "the capture's point is in the layer's parent space";
    EXPECT_TRUE(tree.e.widget.HoldsCapture());
}

TEST(WidgetTest, RemovingAWidgetLetsGoOfHoverFocusAndCapture) {
    Tree tree;
    // Hover, focus and capture sit on E and D, both below Q, so removing Q has to clear them for
    // its whole subtree, not just for the widget named.
    ASSERT_EQ(tree.frame.SetHoverWidget(&tree.e.widget), QV_OK);
    tree.frame.SetFocusWidget(&tree.d.widget);
    widget::MouseCapture capture;
    capture.Set(&tree.d.widget, tree.d.widget.GetLayer(), {}, true);
    tree.manager.StartCapture(capture);
    tree.log.clear();

    ASSERT_EQ(tree.frame.Remove(&tree.q.widget), QV_OK);
    EXPECT_EQ(tree.frame.GetHoverWidget(), nullptr);
    EXPECT_EQ(tree.frame.GetFocusWidget(), &tree.frame);
    EXPECT_EQ(tree.manager.GetCapture().mWidget, nullptr);
    EXPECT_FALSE(tree.d.widget.HoldsCapture());
    EXPECT_FALSE(tree.frame.IsHoverWithin());
    // The point lay in E before; now only the frame's own 400 by 300 rectangle is there to take
    // the hit.
    ASSERT_EQ(tree.manager.OnMouseMove({205, 5}), QV_OK) << "no hit reaches the removed subtree";
    EXPECT_EQ(tree.frame.GetHoverWidget(), &tree.frame);
}

TEST(WidgetTest, AWidgetDeletedWithoutRemovalLeavesNoPointersBehind) {
    Tree tree;
    // X lies beside D and E, so at 305,5 nothing but X or the frame can be hit once it is in the
    // tree.
    auto doomed = std::make_unique<TestWidget>("X", &tree.log, math::RectF{300, 0, 20, 20});
    ASSERT_EQ(tree.q.widget.AddChild(&doomed->widget), QV_OK);
    ASSERT_EQ(tree.frame.SetHoverWidget(&doomed->widget), QV_OK);
    tree.frame.SetFocusWidget(&doomed->widget);
    widget::MouseCapture capture;
    capture.Set(&doomed->widget, doomed->widget.GetLayer(), {}, true);
    tree.manager.StartCapture(capture);
    // X is destroyed while still Q's child and still holding hover, focus and capture, so its
    // destruction has to undo all four links.
    doomed.reset();

    EXPECT_EQ(tree.q.widget.GetChildren().size(), 1u);
    EXPECT_EQ(tree.frame.GetHoverWidget(), nullptr);
    EXPECT_EQ(tree.frame.GetFocusWidget(), &tree.frame);
    EXPECT_EQ(tree.manager.GetCapture().mWidget, nullptr);
    EXPECT_EQ(tree.manager.OnMouseMove({305, 5}), QV_OK);
    EXPECT_EQ(tree.frame.GetHoverWidget(), &tree.frame) << "its layer went with it";
}

TEST(WidgetTest, DrawDelegatesCallTheListener) {
    Tree tree;
    ASSERT_EQ(tree.frame.Draw(nullptr), QV_OK);
    EXPECT_EQ(tree.log, (Log{"F predraw", "P predraw", "W1 predraw", "W1 postdraw", "W2 predraw", "W2 postdraw",
                             "P postdraw", "Q predraw", "D predraw", "E predraw", "E postdraw", "D postdraw",
                             "Q postdraw", "F postdraw"}));
    // Setting the same listener again with false leaves it out of the drawing, so the next draw
    // logs nothing.
    tree.e.widget.SetListener(&tree.e.listener, false);
    tree.log.clear();
    ASSERT_EQ(tree.e.widget.GetLayer()->Draw(nullptr), QV_OK);
    EXPECT_TRUE(tree.log.empty());
}

TEST(WidgetTest, TypeIdsFollowTheClassTree) {
    widget::WidgetTypeId root;
    widget::WidgetTypeId first = root.Derive();
    widget::WidgetTypeId second = root.Derive();
    widget::WidgetTypeId grandchild = first.Derive();
    // Each level takes one byte of the id: the root's children get 1 and 2, a grandchild 0x101,
    // and two levels more fill all four bytes. A fifth level has no byte left and gives 0.
    widget::WidgetTypeId deep = grandchild.Derive().Derive();
    EXPECT_EQ(first.GetId(), 1u);
    EXPECT_EQ(second.GetId(), 2u);
    EXPECT_EQ(grandchild.GetId(), 0x101u);
    EXPECT_EQ(grandchild.GetDepth(), 2);
    EXPECT_EQ(deep.GetId(), 0x01010101u);
    EXPECT_EQ(deep.Derive().GetId(), 0u) << "deeper than four levels";
}

}  // namespace
