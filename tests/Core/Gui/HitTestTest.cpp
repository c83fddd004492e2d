/*
 * Sends mouse events into layer trees and checks which listeners are told, in which order and with
 * which point. A dispatch walks the tree from the top-most child down, maps the point into each
 * layer, and lets the notified listener's state decide whether the search goes on, ends or cuts
 * back to an ancestor. The listeners here write each call to a log and can be given answers in
 * advance. The last tests cover opaque pixels in images and the spaces a mouse capture reports in.
 */
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/MouseCapture.h"
#include "Core/Render/Image.h"
#include "SceneTestSupport.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using layer::Layer;
using test::RecordingLayer;
using Log = std::vector<std::string>;

// Rounds to two decimals so that small float errors from the transforms do not upset the string
// comparison. The z coordinate is not shown.
std::string Fmt(const math::Point3& p) {
    std::ostringstream out;
    out << std::round(p.x * 100) / 100 << "," << std::round(p.y * 100) / 100;
    return out.str();
}

// Writes down each notification as "listener target@point" (the point in the listener's layer) and answers
// with its scripted states in turn, then with the state it was given.
class RecordingHitListener : public layer::HitTestListener {
public:
    RecordingHitListener(std::string name, Log* log, const std::map<Layer*, std::string>* names)
        : mName(std::move(name)), mLog(log), mNames(names) {}

    // States to answer with, one per notification: 1 continues the search, 2 cuts back. Once the
    // list is empty the state stays as the dispatch set it, which counts as handled.
    std::vector<int> answers;
    QVResultEnum failure = QV_OK;

    QVResultEnum OnMouseDown(const math::Point3& point, int button) override {
        return Record("down" + std::to_string(button), point);
    }
    QVResultEnum OnMouseMove(const math::Point3& point) override { return Record("move", point); }
    QVResultEnum OnBubbledMouseMove(const math::Point3& point) override { return Record("bubbled", point); }

private:
    QVResultEnum Record(const std::string& event, const math::Point3& point) {
        // Both mTarget, the layer that was hit, and mState come from the base class. The target
        // may be a descendant of the listener's own layer. Every layer that can be hit must be in
        // the names map, because at() throws for one that is not.
        mLog->push_back(mName + " " + event + " " + mNames->at(mTarget) + "@" + Fmt(point));
        if (!answers.empty()) {
            mState = answers.front();
            answers.erase(answers.begin());
        }
        // The event is logged and the answer applied before a failure is returned, so a failing
        // listener still leaves its entry.
        return failure;
    }

    std::string mName;
    Log* mLog;
    const std::map<Layer*, std::string>* mNames;
};

// A small scene, all in a 200 x 100 area:
//   root (listener R)
//     panel at (10, 10), own box 0..100 x 0..50 (listener P)
//       deep: plain, at (5, 5)
//         leaf: own box 0..10 x 0..10, no listener
//       button: own box 40..60 x 0..20 (listener B)
//       cover: own box 50..70 x 0..20, above the button (listener C)
//     side at (150, 0): own box 0..40 x 0..40 (listener S)
struct Scene {
    Log log;
    // Kept apart from log so that whatever the layers record about drawing cannot mix with the hit
    // notifications.
    Log drawLog;
    std::map<Layer*, std::string> names;
    RecordingLayer root{"root", &drawLog};
    RecordingLayer panel{"panel", &drawLog};
    RecordingLayer deep{"deep", &drawLog};
    RecordingLayer leaf{"leaf", &drawLog};
    RecordingLayer button{"button", &drawLog};
    RecordingLayer cover{"cover", &drawLog};
    RecordingLayer side{"side", &drawLog};
    RecordingHitListener r{"R", &log, &names}, p{"P", &log, &names}, b{"B", &log, &names}, c{"C", &log, &names},
        s{"S", &log, &names};

    Scene() {
        names = {{&root, "root"},     {&panel, "panel"}, {&deep, "deep"}, {&leaf, "leaf"},
                 {&button, "button"}, {&cover, "cover"}, {&side, "side"}};
        root.AddChild(&panel);
        root.AddChild(&side);
        panel.AddChild(&deep);
        panel.AddChild(&button);
        // Added after the button, so it lies above it and is tested first where both cover a point
        // (x 50..60 in the panel).
        panel.AddChild(&cover);
        deep.AddChild(&leaf);
        panel.SetPosition({10, 10, 0});
        panel.SetBox(0, 0, 100, 50);
        deep.SetPosition({5, 5, 0});
        leaf.SetBox(0, 0, 10, 10);
        button.SetBox(40, 0, 20, 20);
        cover.SetBox(50, 0, 20, 20);
        side.SetPosition({150, 0, 0});
        side.SetBox(0, 0, 40, 40);
        root.SetListener(&r);
        panel.SetListener(&p);
        button.SetListener(&b);
        cover.SetListener(&c);
        side.SetListener(&s);
    }

    // Sends button 1 through the root and returns whether it was handled. The flag starts as
    // false, so true can only come from the dispatch.
    bool Down(float x, float y) {
        bool handled = false;
        EXPECT_EQ(root.DispatchMouseDown({x, y, 0}, {1}, handled), QV_OK);
        return handled;
    }
};

TEST(HitTestTest, SearchesTopMostFirstAndStopsAtTheFirstHandler) {
    struct Case {
        const char* what;
        float x, y;
        // The answers for the cover's listener only; the others accept whatever reaches them.
        std::vector<int> coverAnswers;
        Log expected;
        bool handled;
    };
    const Case cases[] = {
        {"only the top-most of two overlapping siblings", 65, 15, {}, {"C down1 cover@55,5"}, true},
        {"the lower one too when the top answers continue", 65, 15, {1}, {"C down1 cover@55,5", "B down1 button@55,5"},
         true},
        {"then the parent's own test", 75, 15, {1}, {"C down1 cover@65,5", "P down1 panel@65,5"}, true},
        {"the left and top edges hit", 60, 10, {}, {"C down1 cover@50,0"}, true},
        {"the right and bottom edges do not", 80, 30, {}, {"P down1 panel@70,20"}, true},
        {"a listener-less layer's hit goes to the nearest listener, in its space", 16, 16, {},
         {"P down1 leaf@6,6"}, true},
        {"a layer without content is never hit itself", 30, 45, {}, {"P down1 panel@20,35"}, true},
        {"no layer there", 130, 90, {}, {}, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case, because answers are used up and the log grows.
        Scene scene;
        scene.c.answers = c.coverAnswers;
        EXPECT_EQ(scene.Down(c.x, c.y), c.handled) << c.what;
        EXPECT_EQ(scene.log, c.expected) << c.what;
    }
}

TEST(HitTestTest, HiddenOrUntestableLayersHideTheirSubtrees) {
    Scene scene;
    scene.panel.SetVisible(false);
    EXPECT_FALSE(scene.Down(65, 15));
    scene.panel.SetVisible(true);
    scene.deep.SetHitTestable(false);
    scene.leaf.SetX(200);  // reaches out of the panel; its parent is skipped all the same
    // The leaf now starts at x 10 + 5 + 200 = 215, so this point is on its left edge and would hit
    // if deep were searched.
    EXPECT_FALSE(scene.Down(215, 16));
    EXPECT_TRUE(scene.log.empty());
}

TEST(HitTestTest, CutBackUnwindsToTheNotifiedLayer) {
    Scene scene;
    scene.p.answers = {2};  // the leaf's hit, told to the panel: skip the rest of the panel's subtree
    EXPECT_TRUE(scene.Down(16, 16));
    EXPECT_EQ(scene.log, (Log{"P down1 leaf@6,6", "P down1 panel@6,6"})) << "then the panel's own test";

    Scene self;
    self.c.answers = {2};  // a cut-back for a hit on itself: nothing catches it
    // The button lies below at this point but is not tried: the cut-back ends the search for the
    // whole tree, and the press counts as not handled.
    EXPECT_FALSE(self.Down(65, 15));
    EXPECT_EQ(self.log, (Log{"C down1 cover@55,5"}));
}

TEST(HitTestTest, AFailureStopsTheRunAndLeavesHandledAlone) {
    Scene scene;
    // Answer 1 would normally take the search on to the button. The single log entry shows that
    // the failure wins over it.
    scene.c.answers = {1};
    scene.c.failure = QV_FAIL;
    // Starts as true, the opposite of the usual value, to show that a failing dispatch does not
    // write to it.
    bool handled = true;
    EXPECT_EQ(scene.root.DispatchMouseDown({65, 15, 0}, {1}, handled), QV_FAIL);
    EXPECT_TRUE(handled);
    EXPECT_EQ(scene.log.size(), 1u);
}

TEST(HitTestTest, TransformsMapThePointIntoEachLayer) {
    struct Case {
        const char* what;
        math::Point3 position, rotation, scale;
        float x, y;
        Log expected;
    };
    const Case cases[] = {
        {"scaled", {150, 0, 0}, {}, {2, 2, 1}, 170, 70, {"S down1 side@10,35"}},
        {"zero z scale, as pressed buttons have", {150, 0, 0}, {}, {0.5f, 0.5f, 0}, 160, 10, {"S down1 side@20,20"}},
        {"a quarter turn", {150, 0, 0}, {0, 0, static_cast<float>(M_PI / 2)}, {1, 1, 1}, 140, 10,
         {"S down1 side@10,10"}},
        {"tilted: no children, the own test at the origin", {150, 0, 0}, {0.5f, 0, 0}, {1, 1, 1}, 160, 10,
         {"S down1 side@0,0"}},
        {"at z = -1 the own test fails: clicks pass through", {150, 0, -1}, {}, {1, 1, 1}, 160, 10,
         {"R down1 root@160,10"}},
    };
    for (const Case& c : cases) {
        Scene scene;
        // The root gets a box over the whole area, so a point that passes through the side layer
        // is reported by R instead of vanishing.
        scene.root.SetBox(0, 0, 200, 100);
        scene.side.SetPosition(c.position);
        scene.side.SetRotation(c.rotation);
        scene.side.SetScale(c.scale);
        // In the scaled case the point maps to (170 - 150) / 2 = 10 and 70 / 2 = 35. For the
        // quarter turn the offset (-10, 10) turns back to (10, 10).
        EXPECT_TRUE(scene.Down(c.x, c.y)) << c.what;
        EXPECT_EQ(scene.log, c.expected) << c.what;
    }
}

TEST(HitTestTest, ZeroScaledParentsStillPassHitsToTheirChildren) {
    Scene scene;
    // A transform with a zero z scale has no inverse, so the point has to be mapped in the plane.
    // The press is built forwards from (65, 15) in the panel and must come back as exactly that.
    scene.panel.SetScale({0.95f, 0.95f, 0.f});
    EXPECT_TRUE(scene.Down(10 + 65 * 0.95f, 10 + 15 * 0.95f));
    EXPECT_EQ(scene.log, (Log{"C down1 cover@65,15"}));
}

TEST(HitTestTest, BubbledDeliveryReachesAncestorsThatAskForIt) {
    Scene scene;
    // Only R asks for moves this way. The panel lies between the cover and the root but has not
    // asked, so it gets nothing.
    scene.r.SetEventMask(layer::EVENT_MASK_MOVE);
    bool handled = false;
    ASSERT_EQ(scene.root.DispatchMouseMove({65, 15, 0}, {}, handled), QV_OK);
    EXPECT_EQ(scene.log, (Log{"C move cover@55,5", "R bubbled cover@65,15"}));
    EXPECT_TRUE(handled);
}

TEST(HitTestTest, ImagesAreHitWhereTheyAreOpaque) {
    test::RecordingRender recording;
    ASSERT_EQ(recording.Init(), QV_OK);
    // 4 x 2: the left column and the bottom-right pixel are transparent.
    const std::vector<uint32_t> argb = {0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0};
    Log log;
    std::map<Layer*, std::string> names;
    layer::ImageLayer image(new render::Image(test::ImageOf(recording.Render(), 4, 2, argb)), true);
    names[&image] = "image";
    RecordingHitListener listener("I", &log, &names);
    image.SetListener(&listener);
    image.SetPosition({10, 10, 0});
    struct Case {
        float x, y;
        bool hit;
    };
    // The point is rounded to the nearest pixel, not cut off: x 10.6 is 0.6 in the image and picks
    // column 1, which is opaque, while 10.2 picks the clear column 0.
    const Case cases[] = {{11.2f, 10.2f, true},  {10.2f, 10.2f, false}, {10.6f, 10.2f, true} /* rounds to x 1 */,
                          {12.4f, 11.2f, true},  {12.6f, 11.2f, false} /* rounds to the clear pixel */,
                          {14.f, 10.f, false} /* right edge */};
    for (const Case& c : cases) {
        bool handled = false;
        ASSERT_EQ(image.DispatchMouseDown({c.x, c.y, 0}, {1}, handled), QV_OK);
        EXPECT_EQ(handled, c.hit) << c.x << ", " << c.y;
    }
}

TEST(HitTestTest, CapturePointsInParentOrOwnSpace) {
    Layer root;
    Layer parent;
    Layer control;
    root.AddChild(&parent);
    parent.AddChild(&control);
    root.SetPosition({100, 0, 0});
    parent.SetScale({2, 2, 1});
    control.SetPosition({10, 10, 0});
    widget::MouseCapture capture;
    // The last argument chooses the parent's space. Removing the root's offset and the scale gives
    // (140 - 100) / 2 = 20 and 60 / 2 = 30.
    capture.Set(nullptr, &control, {}, true);
    EXPECT_EQ(capture.ToCaptureSpace({140, 60, 5}), (math::Point3{20, 30, 0})) << "the control's parent space";
    // The same point with the control's own position (10, 10) taken off as well. The z coordinate
    // comes back as 0 in each of the three results.
    capture.Set(nullptr, &control, {}, false);
    EXPECT_EQ(capture.ToCaptureSpace({140, 60, 5}), (math::Point3{10, 20, 0})) << "the control's own space";
    capture.Set(nullptr, &root, {}, true);
    EXPECT_EQ(capture.ToCaptureSpace({140, 60, 5}), (math::Point3{140, 60, 0})) << "no parent: unchanged";
}

}  // namespace
