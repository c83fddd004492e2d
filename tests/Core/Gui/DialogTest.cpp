/*
 * Runs real dialogs in a frame manager and checks when they are shown, when closing removes them
 * and what becomes of their effects player. Adding a dialog is put off until the manager's next
 * tick, which also looks up its effects by name in the global effects manager. With a player, the
 * ticks carry the show and the hide, and removal waits for the hide; without one, the dialog is
 * shown at once and leaves at the tick after its close. The deletion flags and the log let a test
 * check a dialog's end without touching the dialog itself.
 */
#include "Core/Gui/Dialog.h"
#include "Core/Gui/DialogEffects.h"
#include "Core/Gui/DialogEffectsManager.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/RectHitLayer.h"
#include "support/AnimWriter.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes its showing down and tells when it is deleted.
class RecordingDialog : public widget::Dialog {
public:
    // The name decides which effects the dialog gets. The flag lives outside the dialog because it
    // is read after the dialog is gone, and null means that nobody asks.
    RecordingDialog(const std::string& name, Log* log, bool* deleted = nullptr) : mLog(log), mDeleted(deleted) {
        SetName(name);
        SetHitRect({100, 100, 200, 100});
    }
    ~RecordingDialog() override {
        if (mDeleted != nullptr) {
            *mDeleted = true;
        }
    }

    QVResultEnum OnShown() override {
        mLog->push_back("shown");
        return QV_OK;
    }

private:
    Log* mLog;
    bool* mDeleted;
};

// A one-layer animation of the given length moving the dialog's layer from y0 to y1.
std::string Slide(float duration, float y0, float y1) {
    animation::AnimLayerData layer = test::RestingLayer("dialog");
    layer.motion[animation::AnimLayerData::MOTION_Y] = test::Curve({{0.f, y0}, {duration, y1}});
    return test::AnimFileBytes("scene", 0.f, duration, {layer});
}

// The configured effects: "Options" flies in over half a second and out over a quarter; "Broken" is linked
// to an effect nobody defined.
class DialogTest : public testing::Test {
protected:
    // The numbers for the tests come from here: y goes from -100 to 0 in 0.5 seconds on showing,
    // and from 0 to 50 in 0.25 seconds on hiding.
    void SetUp() override {
        mFolder.Write("fx/show.anim", Slide(0.5f, -100.f, 0.f));
        mFolder.Write("fx/hide.anim", Slide(0.25f, 0.f, 50.f));
        mDocument.Parse(R"(<DialogEffects>
            <Data><Anim name="fly" show_anim_data="fx/show.anim" hide_anim_data="fx/hide.anim"/></Data>
            <Dialogs><Options effects="fly"/><Broken effects="nowhere"/></Dialogs></DialogEffects>)");
        ASSERT_EQ(widget::DialogEffectsManager::GetInstance()->Load(mDocument.RootElement()), QV_OK);
    }
    // The effects manager is global, so it is deleted to keep one test's configuration out of the
    // next, whose SetUp defines the same names again.
    void TearDown() override { delete widget::DialogEffectsManager::GetInstance(); }

    // Adds the dialog as modal and runs the manager until its player runs with the manager's tasks: a task
    // added during a pass joins them at the end of the next one.
    void Open(widget::Dialog* dialog) {
        ASSERT_EQ(mManager.AddModalFrame(dialog, true), QV_OK);
        // Both ticks have no length, so the show is still at its first key when Open returns.
        ASSERT_EQ(mManager.Tick(0.f), QV_OK);
        ASSERT_EQ(mManager.Tick(0.f), QV_OK);
    }

    test::TempDir mFolder;
    test::ScopedCurrentDirectory mCurrent{mFolder.Path()};
    tinyxml2::XMLDocument mDocument;
    // Declared after the folder and the current directory, so it is destroyed before them.
    widget::FrameManager mManager;
    Log mLog;
};

TEST_F(DialogTest, ADialogWithoutEffectsShowsOnAttachmentAndLeavesAtTheNextUpdate) {
    for (const char* name : {"", "Unlisted", "Broken"}) {
        SCOPED_TRACE(name);
        // Runs both kinds of close for each name, because they differ in who deletes the dialog
        // afterwards.
        for (const bool deleteAfter : {false, true}) {
            mLog.clear();
            bool deleted = false;
            // Allocated on the heap because a close with deletion hands the dialog to the manager
            // to delete.
            auto* dialog = new RecordingDialog(name, &mLog, &deleted);
            ASSERT_EQ(mManager.AddModalFrame(dialog, true), QV_OK);
            EXPECT_TRUE(mLog.empty()) << "the addition waits for the manager's update";
            ASSERT_EQ(mManager.Tick(0.f), QV_OK);
            EXPECT_EQ(mLog, Log{"shown"});
            EXPECT_EQ(dialog->GetEffects(), nullptr);
            ASSERT_EQ(mManager.GetActiveFrame(), dialog);

            ASSERT_EQ(dialog->Close(deleteAfter), QV_OK);
            ASSERT_EQ(dialog->Close(deleteAfter), QV_OK) << "a second close is harmless";
            EXPECT_TRUE(mManager.Contains(dialog)) << "closing only asks for the removal";
            ASSERT_EQ(mManager.Tick(0.f), QV_OK);
            EXPECT_FALSE(mManager.Contains(dialog));
            EXPECT_EQ(deleted, deleteAfter);
            if (!deleteAfter) {
                // Without deletion the manager just lets go of the dialog, and it is the caller's
                // again.
                delete dialog;
            }
        }
    }
}

TEST_F(DialogTest, EffectsShowTheDialogOnceAndItsCloseRemovesItAfterTheHide) {
    bool deleted = false;
    auto* dialog = new RecordingDialog("Options", &mLog, &deleted);
    Open(dialog);
    ASSERT_NE(dialog->GetEffects(), nullptr);
    EXPECT_FLOAT_EQ(dialog->GetLayer()->GetPosition().y, -100.f) << "the show starts at once";
    // Half of the 0.5 second show, so y is halfway between -100 and 0.
    ASSERT_EQ(mManager.Tick(0.25f), QV_OK);
    EXPECT_TRUE(mLog.empty());
    EXPECT_FLOAT_EQ(dialog->GetLayer()->GetPosition().y, -50.f);
    ASSERT_EQ(mManager.Tick(0.3f), QV_OK);
    // The show ended in the tick before, at 0.55 seconds; this extra one shows that OnShown is not
    // repeated.
    ASSERT_EQ(mManager.Tick(0.3f), QV_OK);
    EXPECT_EQ(mLog, Log{"shown"});

    ASSERT_EQ(dialog->Close(true), QV_OK);
    ASSERT_EQ(mManager.Tick(0.1f), QV_OK);
    EXPECT_TRUE(mManager.Contains(dialog)) << "still hiding";
    // 0.1 of 0.25 seconds is two fifths of the way from 0 to 50, which gives 20.
    EXPECT_FLOAT_EQ(dialog->GetLayer()->GetPosition().y, 20.f);
    // Takes the hide to 0.3 seconds, past its end. The dialog is deleted within this tick, so from
    // here on its pointer may be compared but not followed.
    ASSERT_EQ(mManager.Tick(0.2f), QV_OK);
    EXPECT_TRUE(deleted) << "the hide ended, and the manager removed and deleted the dialog";
    EXPECT_FALSE(mManager.Contains(dialog));
    ASSERT_EQ(mManager.Tick(0.1f), QV_OK);
    EXPECT_TRUE(mManager.HasNoChildren()) << "the finished player is gone";
    EXPECT_EQ(mLog, Log{"shown"});
}

TEST_F(DialogTest, ACloseDuringTheShowWaitsForTheShowToEnd) {
    bool deleted = false;
    auto* dialog = new RecordingDialog("Options", &mLog, &deleted);
    Open(dialog);
    ASSERT_EQ(dialog->Close(true), QV_OK);
    // One tick ends the 0.5 second show and starts the waiting hide, but does not finish it
    // although 0.1 seconds are left over. The next tick of 0.3 covers the 0.25 seconds of the
    // hide.
    ASSERT_EQ(mManager.Tick(0.6f), QV_OK);
    EXPECT_EQ(mLog, Log{"shown"}) << "shown first";
    EXPECT_FALSE(deleted) << "then hiding";
    ASSERT_EQ(mManager.Tick(0.3f), QV_OK);
    EXPECT_TRUE(deleted);
}

TEST_F(DialogTest, ADialogLeavingTheManagerStopsItsEffects) {
    RecordingDialog dialog("Options", &mLog);
    Open(&dialog);
    ASSERT_NE(dialog.GetEffects(), nullptr);
    // The dialog is a local object, so the manager is told not to delete it. Leaving has to stop
    // the player as well, which is why y stays at -100 through the ticks below.
    ASSERT_EQ(mManager.RemoveFrame(&dialog, false, false), QV_OK);
    EXPECT_EQ(dialog.GetEffects(), nullptr);
    ASSERT_EQ(mManager.Tick(1.f), QV_OK);
    ASSERT_EQ(mManager.Tick(1.f), QV_OK);
    EXPECT_TRUE(mLog.empty()) << "the stopped show never reaches the dialog";
    EXPECT_FLOAT_EQ(dialog.GetLayer()->GetPosition().y, -100.f);
    EXPECT_TRUE(mManager.HasNoChildren());
}

TEST_F(DialogTest, ADialogDeletedWhileShowingLeavesNoPlayerBehindPointingAtIt) {
    auto* dialog = new RecordingDialog("Options", &mLog);
    Open(dialog);
    // Deleted without being removed first, so the dialog's own destruction has to detach the
    // player. The tick of a full second would otherwise end the show and call OnShown on a dead
    // object.
    delete dialog;
    ASSERT_EQ(mManager.Tick(1.f), QV_OK);
    EXPECT_TRUE(mLog.empty());
    EXPECT_TRUE(mManager.HasNoChildren());
}

TEST_F(DialogTest, EffectsGivenOutsideAManagerAreRefusedAndDeleted) {
    RecordingDialog dialog("Options", &mLog);
    std::unique_ptr<widget::DialogEffects> effects;
    ASSERT_EQ(widget::DialogEffectsManager::GetInstance()->GetDialogEffects(&dialog, effects), QV_OK);
    ASSERT_NE(effects, nullptr);
    // Releasing gives up ownership before the outcome is known, so SetEffects has to take care of
    // the player when it refuses it too.
    EXPECT_EQ(dialog.SetEffects(effects.release()), QV_FAIL);
    EXPECT_EQ(dialog.GetEffects(), nullptr);
    EXPECT_TRUE(mLog.empty());
    // Null is a valid argument and means a dialog without effects, which is shown straight away
    // even outside a manager.
    EXPECT_EQ(dialog.SetEffects(nullptr), QV_OK);
    EXPECT_EQ(mLog, Log{"shown"}) << "no effects: shown at once";
}

TEST_F(DialogTest, APressOnTheDialogsBackgroundActivatesIt) {
    RecordingDialog dialog("", &mLog);
    ASSERT_EQ(mManager.AddFrame(&dialog, false, false, false), QV_OK);
    EXPECT_EQ(mManager.GetActiveFrame(), nullptr);
    // The hit rectangle covers x 100 to 300 and y 100 to 200, so this point is on the dialog's own
    // background and on no child.
    ASSERT_EQ(mManager.OnMouseDown({150, 150}, 1), QV_OK);
    EXPECT_EQ(mManager.GetActiveFrame(), &dialog);
    // The cast picks the listener base of the dialog, so that the comparison is made between
    // pointers of the same type.
    EXPECT_EQ(dialog.GetHitLayer()->GetListener(), static_cast<widget::WidgetHitTestListener*>(&dialog));
    // The dialog is a local that dies before the fixture's manager, so it is taken out first.
    ASSERT_EQ(mManager.RemoveFrame(&dialog, false, false), QV_OK);
}

}  // namespace
