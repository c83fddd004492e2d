/*
 * Tests the helpers that build layers from a layout folder and the control that switches between
 * state pictures. The fixture writes such a folder into a temporary directory and makes that the
 * current one, so layout paths like "ui/dialog" resolve there. The tests then check where pictures
 * and texts end up relative to the owner widget's layer, and whether mouse input sent through that
 * tree reaches a listener, passes through or is trapped.
 */
#include "Core/Gui/GameControl.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Gui/TrapHitTestListener.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Image.h"
#include "ControlTestSupport.h"
#include "WidgetTestSupport.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using test::Log;
using test::TestFrame;

// A layout folder "ui/dialog": two state pictures of different rectangles, a caption and a label box.
const char* kLayers = R"(<Layers>
  <Layer name="button/normal" x="10" y="20" width="40" height="20"/>
  <Layer name="button/hover" x="30" y="10" width="41" height="25"/>
  <Layer name="caption" x="120" y="70" width="8" height="6"/>
</Layers>)";

class GameControlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        {
            // The font path is relative to the sample directory, so the font has to be loaded
            // inside this block, before the temporary directory becomes the current one.
            test::ScopedCurrentDirectory sample(QV_SAMPLE);
            mFont.Init(u"td/data/fonts/main_32_1");
            mFont.SetRender(&mRecording.Render());
            ASSERT_EQ(mFont.Load(), QV_OK);
        }
        mDir.Write("ui/dialog/layers.xml", kLayers);
        // The sizes match those given in layers.xml, so the document and the pictures agree on
        // each rectangle.
        test::WriteFilledPng(mDir, "ui/dialog/button/normal.png", 40, 20, 0xFFFFFFFF);
        test::WriteFilledPng(mDir, "ui/dialog/button/hover.png", 41, 25, 0xFFFFFFFF);
        test::WriteFilledPng(mDir, "ui/dialog/caption.png", 8, 6, 0xFFFFFFFF);
        mCurrent = std::make_unique<test::ScopedCurrentDirectory>(mDir.Path());
        app::Application::Install(&mGame);
    }

    // The font is a member of the fixture, so the pointer takes no share in its lifetime and is
    // valid only as long as the fixture.
    resource::ResourcePtr Font() { return resource::ResourcePtr::Uncounted(&mFont); }

    // Declared first because the game and the font are given its Render.
    test::RecordingRender mRecording;
    test::LoaderGame mGame{&mRecording.Render()};
    render::BMFont mFont;
    test::TempDir mDir;
    // Declared after mDir so that it is destroyed first, and the temporary directory is no longer
    // the current one when it goes.
    std::unique_ptr<test::ScopedCurrentDirectory> mCurrent;
};

// A control with three states, the way the game's buttons hold theirs.
class ThreeStateControl : public gui::GameControl {
public:
    // The array is already filled with nulls when the constructor body runs, so a state that was
    // never loaded reads as null. The count sets the range LoadStateLayer accepts: 0 to 2.
    ThreeStateControl() { SetStates(mPictures, 3); }

private:
    layer::ImageLayer* mPictures[3] = {};
};

// Adds up the positions from the layer to its root. Scale and rotation are ignored, which is
// enough for the plain offsets used here.
math::Point3 DesignPosition(const layer::Layer* layer) {
    math::Point3 at;
    for (; layer != nullptr; layer = layer->GetParent()) {
        at = {at.x + layer->GetPosition().x, at.y + layer->GetPosition().y, 0.f};
    }
    return at;
}

TEST_F(GameControlTest, AControlSitsAtTheCentreOfItsStatePicturesWhichKeepTheirPlaceOnScreen) {
    widget::Widget owner;
    owner.SetLayer(new layer::Layer, true);
    layer::HitTestListener hits;
    ThreeStateControl control;
    ASSERT_EQ(control.InitFromPath(u"ui/dialog", &owner, &hits, nullptr), QV_OK);
    EXPECT_EQ(control.GetDefaultParent(), owner.GetLayer()) << "the owner's layer unless another is given";

    ASSERT_EQ(control.LoadStateLayer(0, u"button/normal"), QV_OK);
    ASSERT_EQ(control.LoadStateLayer(1, u""), QV_OK) << "an empty name is no error";
    layer::ImageLayer* hover = nullptr;
    ASSERT_EQ(control.LoadStateLayer(2, u"button/hover", &hover), QV_OK);
    EXPECT_EQ(hover->GetParent(), nullptr) << "not in the tree before centring";
    EXPECT_EQ(hover->GetListener(), &hits);

    const math::Rect& bounds = control.GetBounds();
    // The union of the two pictures: normal covers 10..50 x 20..40 and hover 30..71 x 10..35,
    // giving 10..71 x 10..40.
    EXPECT_EQ((std::vector<int>{bounds.x, bounds.y, bounds.w, bounds.h}), (std::vector<int>{10, 10, 61, 30}));
    // Moves the control to the middle of the bounds and only then hangs the pictures below it,
    // each shifted back by the same amount. The normal picture goes to (10 - 40, 20 - 25) = (-30,
    // -5).
    control.CenterOnStateLayers();
    EXPECT_EQ(control.GetPosition().x, 40.f) << "floor(10 + 61 / 2)";
    EXPECT_EQ(control.GetPosition().y, 25.f);
    ASSERT_EQ(control.GetChildren().size(), 2u) << "the empty state is skipped";
    EXPECT_EQ(control.GetChildren()[0], control.GetStateLayer(0));
    EXPECT_EQ(control.GetChildren()[1], hover);
    EXPECT_EQ(control.GetStateLayer(1), nullptr);

    owner.GetLayer()->AddChild(&control);
    // Moved after the control was added, to show that the pictures follow the owner: 100 + 40 - 30
    // = 110 and 200 + 25 - 5 = 220.
    owner.GetLayer()->SetPosition({100, 200, 0});
    const math::Point3 normalAt = DesignPosition(control.GetStateLayer(0));
    EXPECT_EQ(normalAt.x, 110.f) << "the document placement, under the owner";
    EXPECT_EQ(normalAt.y, 220.f);
    EXPECT_EQ(DesignPosition(hover).x, 130.f);
    EXPECT_EQ(DesignPosition(hover).y, 210.f);

    layer::Layer root;
    root.AddChild(owner.GetLayer());
    bool handled = false;
    // Only the hover picture, at 130..171 x 210..235, holds this point; the normal one starts at y
    // 220.
    ASSERT_EQ(root.DispatchMouseMove({135, 215, 0}, {}, handled), QV_OK);
    EXPECT_TRUE(handled) << "hit through the pictures";
    handled = false;
    // Left of and above both pictures, so nothing takes the move.
    ASSERT_EQ(root.DispatchMouseMove({75, 150, 0}, {}, handled), QV_OK);
    EXPECT_FALSE(handled) << "the control's own position holds no content";
}

TEST_F(GameControlTest, AMissingDocumentOrPictureFailsAndAddsNothing) {
    widget::Widget owner;
    owner.SetLayer(new layer::Layer, true);
    gui::GameControlHelper helper;
    EXPECT_EQ(helper.InitFromPath(u"ui/missing", &owner, nullptr, nullptr), QV_FAIL);
    ASSERT_EQ(helper.InitFromPath(u"ui/dialog", &owner, nullptr, nullptr), QV_OK);
    EXPECT_NE(helper.AddImageLayer(u"button/absent", gui::ADD_PLAIN), QV_OK);
    EXPECT_TRUE(owner.GetLayer()->GetChildren().empty());

    ThreeStateControl control;
    // Uses the container the helper has already read, so the control needs no path of its own.
    control.Init(helper.GetContainer(), &owner, nullptr, nullptr, false);
    EXPECT_NE(control.LoadStateLayer(0, u"button/absent"), QV_OK);
    // The picture exists, so the index is the only reason to fail. Neither failed load may touch
    // the bounds, as the next check shows.
    EXPECT_EQ(control.LoadStateLayer(3, u"button/normal"), QV_FAIL) << "past the control's states";
    EXPECT_FALSE(control.AreBoundsValid());
}

TEST_F(GameControlTest, ImageLayersAreOffsetByTheDefaultParentWhateverTheirParent) {
    widget::Widget owner;
    owner.SetLayer(new layer::Layer, true);
    owner.GetLayer()->SetPosition({100, 50, 0});
    layer::Layer panel;
    panel.SetPosition({7, 9, 0});
    owner.GetLayer()->AddChild(&panel);
    {
        // The helper gets its own block because its destructor takes its layers out of the tree,
        // which is checked after the block.
        gui::GameControlHelper helper;
        ASSERT_EQ(helper.InitFromPath(u"ui/dialog", &owner, nullptr, nullptr), QV_OK);
        layer::ImageLayer* top = nullptr;
        layer::ImageLayer* bottom = nullptr;
        ASSERT_EQ(helper.AddImageLayer(u"caption", gui::ADD_PLAIN, nullptr, &top), QV_OK);
        ASSERT_EQ(helper.AddImageLayerAtBottom(u"button/normal", gui::ADD_PLAIN, &panel, &bottom), QV_OK);
        EXPECT_EQ(top->GetPosition().x, 20.f) << "120 - 100";
        EXPECT_EQ(top->GetPosition().y, 20.f) << "70 - 50";
        EXPECT_EQ(bottom->GetParent(), &panel);
        // As a result the picture does not appear at its document place under a moved parent: it
        // shows at x 100 + 7 - 90 = 17 instead of 10.
        EXPECT_EQ(bottom->GetPosition().x, -90.f) << "10 - 100: the default parent's offset, not the panel's";
        EXPECT_EQ(bottom->GetPosition().y, -30.f);
        // The plain call puts its layer above the panel that was already there.
        EXPECT_EQ(owner.GetLayer()->GetChildren(), (layer::Layer::Children{&panel, top}));
    }
    EXPECT_EQ(owner.GetLayer()->GetChildren(), (layer::Layer::Children{&panel})) << "the helper's layers went";
    EXPECT_TRUE(panel.GetChildren().empty());
}

// An owner widget in a frame: a rectangle under its layer takes presses, and a text goes over it.
struct TextOverRect {
    Log log;
    widget::FrameManager manager;
    TestFrame frame{"frame", &log, {0, 0, 400, 300}};
    test::TestWidget owner{"owner", &log};
    layer::RectHitLayer below;
    test::RecordingWidgetHits belowHits{&owner.widget, "below", &log};

    TextOverRect() {
        owner.widget.GetLayer()->SetPosition({100, 50, 0});
        // Centred on the owner's origin, so on screen it covers 50..150 x 0..100. A text centred
        // on that origin lies over its middle.
        below.SetRect({-50, -50, 100, 100});
        below.SetListener(&belowHits);
        owner.widget.GetLayer()->AddChild(&below);
        EXPECT_EQ(frame.AddChild(&owner.widget), QV_OK);
        EXPECT_EQ(manager.AddFrame(&frame, false, false, false), QV_OK);
        log.clear();
    }
};

TEST_F(GameControlTest, TextLayersAreCentredAndTakeHitsByTheirMode) {
    struct Case {
        int mode;
        Log log;
    };
    const Case cases[] = {
        {gui::ADD_NO_HIT_TEST, {"frame activated", "below press 0,0"}},
        {gui::ADD_TRAP, {"frame activated"}},
    };
    for (const Case& c : cases) {
        // A new scene for each mode, so every press finds an inactive frame and an empty log. The
        // helper is declared after it and goes first, while the owner's layer still exists.
        TextOverRect scene;
        gui::GameControlHelper helper;
        // Without a container: text layers need no layout document.
        helper.Init(nullptr, &scene.owner.widget, nullptr, nullptr, false);
        layer::TextLayer* text = nullptr;
        ASSERT_EQ(helper.AddTextLayer(Font(), u"Options", c.mode, nullptr, &text), QV_OK);
        EXPECT_EQ(text->GetParent(), scene.owner.widget.GetLayer());
        EXPECT_EQ(text->GetFormat().mLineAlignment, render::LINE_ALIGN_CENTER);
        const math::BoundingBox box = text->MeasureBox();
        // The tolerance of one pixel leaves room for the snapping, which moves the left edge of
        // the text to a whole number.
        EXPECT_NEAR(text->GetPosition().x + (box.min.x + box.max.x) / 2, 0.f, 1.f) << "centred on the origin";
        EXPECT_NEAR(text->GetPosition().y + (box.min.y + box.max.y) / 2, 0.f, 1.f);
        EXPECT_EQ(text->GetPosition().x + box.min.x, std::floor(text->GetPosition().x + box.min.x)) << "snapped";

        // The press hits the text's centre, which is (0, 0) in the owner's layer. Without a hit
        // test it falls through to the rectangle; the trap stops it there, though the frame is
        // still activated.
        ASSERT_EQ(scene.manager.OnMouseDown({100, 50}, 1), QV_OK);
        EXPECT_EQ(scene.log, c.log) << c.mode;
        EXPECT_EQ(scene.manager.GetActiveFrame(), &scene.frame);
    }
}

TEST_F(GameControlTest, TheTrapClearsTheHoverAndIsMadeOnce) {
    TextOverRect scene;
    gui::GameControlHelper helper;
    helper.Init(nullptr, &scene.owner.widget, nullptr, nullptr, false);
    // Fetched before any text exists, so the listener is made by this call; the second call must
    // return the same one.
    widget::TrapHitTestListener* trap = helper.GetTrapListener();
    EXPECT_EQ(helper.GetTrapListener(), trap);
    ASSERT_EQ(helper.AddTextLayer(Font(), u"Options", gui::ADD_TRAP), QV_OK);
    // This is (40, 30) in the owner's layer, still inside the rectangle, and sets the hover that
    // the next move has to clear.
    ASSERT_EQ(scene.manager.OnMouseMove({140, 80}), QV_OK);
    EXPECT_EQ(scene.frame.GetHoverWidget(), &scene.owner.widget) << "over the rectangle beside the text";
    ASSERT_EQ(scene.manager.OnMouseMove({100, 50}), QV_OK);
    EXPECT_EQ(scene.frame.GetHoverWidget(), nullptr) << "over the text";
}

}  // namespace
