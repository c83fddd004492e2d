#include "Core/Base/Task.h"
#include "Core/Gui/DialogAnimEffects.h"
#include "Core/Gui/DialogAnimEffectsData.h"
#include "Core/Gui/DialogEffectsManager.h"
#include "Core/Gui/DialogEffectsTarget.h"
#include "Core/Gui/Layer.h"
#include "support/AnimWriter.h"
#include "support/LogCapture.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using animation::AnimLayerData;
using widget::DialogAnimEffects;

// Records its calls in order, so the tests can check that each comes once and in sequence. It does
// not own the player it points to; after Attach the task tree does.
class FakeDialog : public widget::DialogEffectsTarget {
public:
    explicit FakeDialog(std::string name) : mName(std::move(name)) {}
    // As a dialog does: its effects never outlive it knowing it.
    ~FakeDialog() override { StopEffects(); }

    // What a dialog does when it leaves the manager: stops and forgets its effects.
    void StopEffects() {
        // Stops the player before dropping the pointer, since afterwards there is no way to reach
        // it. This path adds no "forgot" event, so that event marks a player that went away on its
        // own.
        if (effects != nullptr) {
            effects->Stop();
            effects = nullptr;
        }
    }

    const std::string& GetName() const override { return mName; }
    layer::Layer* GetEffectsLayer() const override { return &mLayer; }
    // The call is recorded before the chosen result is returned, so a failing OnShown still counts
    // as made.
    QVResultEnum OnShown() override {
        events.push_back("shown");
        return shownResult;
    }
    QVResultEnum RemoveFromManager() override {
        events.push_back("removed");
        return QV_OK;
    }
    void ForgetEffects(widget::DialogEffects* forgotten) override {
        // The player that reports its end must be the one held here; otherwise clearing the
        // pointer would lose a different one.
        EXPECT_EQ(forgotten, effects);
        effects = nullptr;
        events.push_back("forgot");
    }

    // Mutable because the const GetEffectsLayer hands out a pointer through which the player
    // changes the layer.
    mutable layer::Layer mLayer;
    widget::DialogEffects* effects = nullptr;
    std::vector<std::string> events;
    QVResultEnum shownResult = QV_OK;

private:
    std::string mName;
};

// A one-layer animation over [0, duration] moving y from y0 to y1 and dissolving from d0 to d1.
std::string Slide(float duration, float y0, float y1, float d0, float d1, size_t layerCount = 1) {
    AnimLayerData layer = test::RestingLayer("dialog");
    // Both curves share the same two times, so position and fading run together. Opacity is the
    // opposite of dissolve: a dissolve from 1 to 0 takes the layer from invisible to fully
    // visible.
    layer.motion[AnimLayerData::MOTION_Y] = test::Curve({{0.f, y0}, {duration, y1}});
    layer.motion[AnimLayerData::MOTION_DISSOLVE] = test::Curve({{0.f, d0}, {duration, d1}});
    // A larger count repeats the same layer, which gives an animation that is readable but has
    // more than the one layer a dialog effect can use.
    return test::AnimFileBytes("scene", 0.f, duration, std::vector<AnimLayerData>(layerCount, layer));
}

class DialogEffectsTest : public testing::Test {
protected:
    // The show takes 0.5 seconds from y -100 to 0 and the hide 0.25 seconds from 0 to 50; the
    // expected positions in the tests follow from these numbers. The paths in the XML are relative
    // and resolve because this folder is the current directory.
    DialogEffectsTest() {
        mFolder.Write("fx/show.anim", Slide(0.5f, -100.f, 0.f, 1.f, 0.f));
        mFolder.Write("fx/hide.anim", Slide(0.25f, 0.f, 50.f, 0.f, 1.f));
        mFolder.Write("fx/two.anim", Slide(0.25f, 0.f, 50.f, 0.f, 1.f, 2));
    }

    QVResultEnum Load(const std::string& xml) {
        mDocument.Parse(xml.c_str());
        const tinyxml2::XMLElement* game = mDocument.FirstChildElement("Game");
        // A document without a Game or DialogEffects element passes null on, which the manager
        // accepts as nothing to configure.
        return mManager.Load(game != nullptr ? game->FirstChildElement("DialogEffects") : nullptr);
    }

    // The effects of the dialog, run as a child task the way the frame manager runs them.
    DialogAnimEffects* Attach(FakeDialog& dialog) {
        std::unique_ptr<widget::DialogEffects> effects;
        EXPECT_EQ(mManager.GetDialogEffects(&dialog, effects), QV_OK);
        // The cast happens while the unique pointer still owns the object, so effects of another
        // type are deleted on return instead of leaking.
        auto* player = dynamic_cast<DialogAnimEffects*>(effects.get());
        if (player != nullptr) {
            dialog.effects = player;
            // Ownership moves to the tree here. The pointer that is returned is borrowed and ends
            // when the tree deletes the finished player, so a test must not use it after that.
            mTree.AddTask(effects.release());
            // A tick of no length runs the tree once with the new task while no animation time
            // passes.
            mTree.Tick(0.f);
        }
        return player;
    }

    // The "fly" effect of kOptions, showing on the dialog.
    DialogAnimEffects* StartShow(FakeDialog& dialog) {
        EXPECT_EQ(Load(kOptions), QV_OK);
        DialogAnimEffects* effects = Attach(dialog);
        if (effects != nullptr) {
            // The show begins after the player is in the tree, so the next tick already counts
            // towards it.
            EXPECT_EQ(effects->Show(), QV_OK);
        }
        return effects;
    }

    static constexpr const char* kOptions = R"(<Game><DialogEffects>
        <Data><Anim name="fly" show_anim_data="fx/show.anim" hide_anim_data="fx/hide.anim"/></Data>
        <Dialogs><Options effects="fly"/></Dialogs></DialogEffects></Game>)";

    test::TempDir mFolder;
    test::ScopedCurrentDirectory mCurrent{mFolder.Path()};
    tinyxml2::XMLDocument mDocument;
    widget::DialogEffectsManager mManager;
    // The dialogs are local to the tests and die before this tree, which may still hold their
    // players. That is why the fake dialog stops its effects when it is destroyed.
    base::Task mTree{false, false, false, false};
};

TEST_F(DialogEffectsTest, ShowPlaysOnTheLayerAndEndsInOneOnShown) {
    FakeDialog dialog("Options");
    DialogAnimEffects* effects = StartShow(dialog);
    ASSERT_NE(effects, nullptr);
    // Applied at the start at once.
    EXPECT_FLOAT_EQ(dialog.mLayer.GetPosition().y, -100.f);
    EXPECT_FLOAT_EQ(dialog.mLayer.GetOpacity(), 0.f);
    // Halfway through the 0.5 seconds, y is halfway from -100 to 0.
    mTree.Tick(0.25f);
    EXPECT_FLOAT_EQ(dialog.mLayer.GetPosition().y, -50.f);
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::STATE_SHOWING);
    // One more second in four steps goes well past the end, to show that OnShown is not repeated
    // by later ticks.
    for (int i = 0; i < 4; ++i) {
        mTree.Tick(0.25f);
    }
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::STATE_SHOWN);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"shown"});
    EXPECT_FLOAT_EQ(dialog.mLayer.GetPosition().y, 0.f);
    EXPECT_FLOAT_EQ(dialog.mLayer.GetOpacity(), 1.f);
}

TEST_F(DialogEffectsTest, StepLargerThanThePartEndsItAtTheEndTime) {
    FakeDialog dialog("Options");
    DialogAnimEffects* effects = StartShow(dialog);
    ASSERT_NE(effects, nullptr);
    // Ten seconds against a part of 0.5 must be held at the end time, so the layer rests at the
    // last key and OnShown comes once. The 0.25 second hide is overstepped in the same way below.
    mTree.Tick(10.f);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"shown"});
    EXPECT_FLOAT_EQ(dialog.mLayer.GetPosition().y, 0.f);
    ASSERT_EQ(effects->Hide(), QV_OK);
    mTree.Tick(10.f);
    EXPECT_FLOAT_EQ(dialog.mLayer.GetPosition().y, 50.f);
    EXPECT_FLOAT_EQ(dialog.mLayer.GetOpacity(), 0.f);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"shown", "removed", "forgot"}));
}

TEST_F(DialogEffectsTest, CloseDuringTheShowHidesAfterOnShownAndRemovesOnce) {
    FakeDialog dialog("Options");
    DialogAnimEffects* effects = StartShow(dialog);
    ASSERT_NE(effects, nullptr);
    mTree.Tick(0.1f);
    // A hide asked for during the show is queued, so OnShown still comes before any removal.
    ASSERT_EQ(effects->Hide(), QV_OK);
    EXPECT_TRUE(effects->IsHideQueued());
    // Brings the show to 0.6 seconds, past its end at 0.5, and the queued hide starts. The extra
    // 0.1 is not carried over: with it, the next tick of 0.2 would reach 0.3 and finish the 0.25
    // second hide, yet no removal is expected there.
    mTree.Tick(0.5f);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"shown"});
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::STATE_HIDING);
    // A second close while hiding changes nothing.
    ASSERT_EQ(effects->Hide(), QV_OK);
    mTree.Tick(0.2f);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"shown"});
    // The hide ends with one removal; the finished player is deleted by the tree in the same pass, and its
    // deletion clears the dialog's reference. Nothing follows.
    mTree.Tick(0.2f);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"shown", "removed", "forgot"}));
    EXPECT_TRUE(mTree.HasNoChildren());
    mTree.Tick(0.2f);
    EXPECT_EQ(dialog.events.size(), 3u);
}

TEST_F(DialogEffectsTest, FailingOnShownLeavesNoPlayerToApply) {
    FakeDialog dialog("Options");
    dialog.shownResult = QV_FAIL;
    DialogAnimEffects* effects = StartShow(dialog);
    ASSERT_NE(effects, nullptr);
    // The failure from OnShown comes back through the tree's tick. The state is already shown by
    // then, so the next tick succeeds and does not call OnShown again.
    EXPECT_EQ(mTree.Tick(1.f), QV_FAIL);
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::STATE_SHOWN);
    EXPECT_EQ(mTree.Tick(1.f), QV_OK);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"shown"});
}

TEST_F(DialogEffectsTest, StoppedEffectsNeverTouchTheirDialogAgain) {
    FakeDialog dialog("Options");
    DialogAnimEffects* effects = StartShow(dialog);
    ASSERT_NE(effects, nullptr);
    // The show is stopped before it has advanced. Two ticks beyond its length then bring neither
    // "shown" nor "forgot", and the tree still gets rid of the player.
    dialog.StopEffects();
    mTree.Tick(1.f);
    mTree.Tick(1.f);
    EXPECT_TRUE(dialog.events.empty());
    EXPECT_TRUE(mTree.HasNoChildren());
}

TEST_F(DialogEffectsTest, DialogsWithoutAUsableEffectGetNone) {
    test::LogLines& log = test::CaptureMainLog();
    // The load succeeds although three of the dialogs cannot get their effect, because nothing
    // here is preloaded and the animation files are first opened when a player is created. "flyy"
    // is not defined, "wide" has a show of two layers, and "lost" names a file that does not
    // exist.
    ASSERT_EQ(Load(R"(<Game><DialogEffects>
        <Data><Anim name="fly" show_anim_data="fx/show.anim" hide_anim_data="fx/hide.anim"/>
              <Anim name="wide" show_anim_data="fx/two.anim" hide_anim_data="fx/hide.anim"/>
              <Anim name="lost" show_anim_data="fx/missing.anim" hide_anim_data="fx/hide.anim"/></Data>
        <Dialogs><Options effects="flyy"/><Wide effects="wide"/><Lost effects="lost"/><Good effects="fly"/></Dialogs>
        </DialogEffects></Game>)"),
              QV_OK);
    for (const char* name : {"Unlisted", "", "Options", "Wide", "Lost"}) {
        SCOPED_TRACE(name);
        // Cleared for each name so that the check below sees the messages of this dialog alone.
        log.Clear();
        FakeDialog dialog(name);
        std::unique_ptr<widget::DialogEffects> effects;
        EXPECT_EQ(mManager.GetDialogEffects(&dialog, effects), QV_OK);
        EXPECT_EQ(effects, nullptr);
        // A dialog that is not configured is normal and must log nothing. "Options", "Wide" and
        // "Lost" are configured but unusable, so they have to leave a message even though the call
        // returns success.
        EXPECT_EQ(log.text.empty(), std::string(name).size() < 3 || std::string(name) == "Unlisted");
    }
    FakeDialog good("Good");
    // The broken entries beside it do not keep a sound one from working.
    EXPECT_NE(Attach(good), nullptr);
}

TEST_F(DialogEffectsTest, LoadRejectsBrokenConfigurations) {
    const struct {
        const char* name;
        const char* effects;
    } cases[] = {
        {"unknown type",
         R"(<Data><Fade name="a" show_anim_data="fx/show.anim" hide_anim_data="fx/hide.anim"/></Data>)"},
        {"no name", R"(<Data><Anim show_anim_data="fx/show.anim" hide_anim_data="fx/hide.anim"/></Data>)"},
        {"no show", R"(<Data><Anim name="a" hide_anim_data="fx/hide.anim"/></Data>)"},
        {"no hide", R"(<Data><Anim name="a" show_anim_data="fx/show.anim"/></Data>)"},
        {"preload fails",
         R"(<Data><Anim name="a" show_anim_data="fx/none.anim" hide_anim_data="fx/hide.anim" preload=""/></Data>)"},
        {"twice",
         R"(<Data><Anim name="a" show_anim_data="x" hide_anim_data="y"/><Anim name="a" show_anim_data="x" hide_anim_data="y"/></Data>)"},
        {"no effects", R"(<Dialogs><Options/></Dialogs>)"},
        {"listed twice", R"(<Dialogs><Options effects="a"/><Options effects="b"/></Dialogs>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, so that a name defined in one cannot cause the failure of
        // the next.
        widget::DialogEffectsManager manager;
        tinyxml2::XMLDocument document;
        // Wraps the fragment in the element that Load expects to be given. Some of the cases name
        // files that do not exist, such as "x" and "y"; without preload that alone is no error, so
        // the repeated name is what fails.
        document.Parse((std::string("<DialogEffects>") + c.effects + "</DialogEffects>").c_str());
        EXPECT_EQ(manager.Load(document.RootElement()), QV_FAIL);
    }
    EXPECT_EQ(Load("<Game/>"), QV_OK);
    EXPECT_EQ(Load("<Other/>"), QV_OK);
    // A creator must not be null, even for a type name that is already known.
    EXPECT_EQ(mManager.RegisterCreator("Anim", nullptr), QV_FAIL);
}

TEST_F(DialogEffectsTest, PreloadWithAnEmptyValueSharesTheAnimations) {
    widget::DialogAnimEffectsData data;
    tinyxml2::XMLDocument document;
    document.Parse(R"(<Anim name="a" show_anim_data="fx/show.anim" hide_anim_data="fx/hide.anim" preload=""/>)");
    ASSERT_EQ(data.Load(*document.RootElement()), QV_OK);
    ASSERT_TRUE(data.IsPreloaded());
    ASSERT_TRUE(data.GetPreloadedShowAnim());
    FakeDialog dialog("Options");
    std::unique_ptr<widget::DialogEffects> first;
    std::unique_ptr<widget::DialogEffects> second;
    ASSERT_EQ(data.CreateEffects(&dialog, first), QV_OK);
    ASSERT_EQ(data.CreateEffects(&dialog, second), QV_OK);
    // The players share one animation instead of loading their own: the data's reference and one
    // for each of the two players make three.
    EXPECT_EQ(data.GetPreloadedShowAnim().GetUseCount(), 3);
    // This dialog was never given the players, so it could not match them in ForgetEffects.
    // Stopping them first cuts that link before the unique pointers delete them.
    second->Stop();
    first->Stop();
    EXPECT_TRUE(dialog.events.empty());
}

TEST_F(DialogEffectsTest, SampleOptionsDialogFliesInAndOut) {
    // Replaces the fixture's folder as current directory, so the relative paths in the sample's
    // configuration lead to the sample's own files.
    test::ScopedCurrentDirectory sample(QV_SAMPLE);
    ASSERT_EQ(mDocument.LoadFile("data/game.xml"), tinyxml2::XML_SUCCESS);
    ASSERT_EQ(mManager.Load(mDocument.FirstChildElement("Game")->FirstChildElement("DialogEffects")), QV_OK);
    FakeDialog dialog("Options");
    DialogAnimEffects* effects = Attach(dialog);
    ASSERT_NE(effects, nullptr);
    ASSERT_EQ(effects->Show(), QV_OK);
    EXPECT_LT(dialog.mLayer.GetPosition().y, 0.f);
    EXPECT_FLOAT_EQ(dialog.mLayer.GetOpacity(), 0.f);
    // Allows at most 60 frames, one second in all, and ends at the first event, so a show that
    // does not finish fails the check below instead of hanging.
    for (int frame = 0; frame < 60 && dialog.events.empty(); ++frame) {
        mTree.Tick(1.f / 60.f);
    }
    // Shown where its layout put it.
    EXPECT_EQ(dialog.events, std::vector<std::string>{"shown"});
    EXPECT_EQ(dialog.mLayer.GetPosition(), math::Point3(0.f, 0.f, 0.f));
    EXPECT_EQ(dialog.mLayer.GetScale(), math::Point3(1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(dialog.mLayer.GetOpacity(), 1.f);
    ASSERT_EQ(effects->Hide(), QV_OK);
    // Waits for the second event. "forgot" comes within the same tick as "removed", so three
    // events are expected although the loop stops at two.
    for (int frame = 0; frame < 60 && dialog.events.size() < 2; ++frame) {
        mTree.Tick(1.f / 60.f);
    }
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"shown", "removed", "forgot"}));
    EXPECT_FLOAT_EQ(dialog.mLayer.GetOpacity(), 0.f);
}

}  // namespace
