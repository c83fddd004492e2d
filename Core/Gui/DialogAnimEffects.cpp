/*
 * Drives a dialog's layer through two animations as a small state machine. Show and Hide start a
 * part through StartPart, and Update moves the time on and applies the pose. The end of the show
 * part calls OnShown, and the end of the hide part finishes the task and asks the dialog to leave
 * its manager. A Hide that arrives during the show waits in mHideQueued until Update has reported
 * the dialog as shown.
 */
#include "Core/Gui/DialogAnimEffects.h"

#include "Core/Gui/AnimData.h"
#include "Core/Gui/DialogAnimEffectsData.h"
#include "Core/Gui/DialogEffectsTarget.h"

namespace widget {

namespace {

bool HasOneLayer(const resource::ResourcePtr& anim) {
    return anim && anim.As<animation::AnimData>()->GetLayerCount() == 1;
}

}  // namespace

QVResultEnum DialogAnimEffects::Init(DialogEffectsTarget* dialog, DialogAnimEffectsData& data) {
    // Stored before the animations are checked, so a player whose Init failed still refers to the
    // dialog until Stop.
    mDialog = dialog;
    if (data.IsPreloaded()) {
        mShowAnim = data.GetPreloadedShowAnim();
        mHideAnim = data.GetPreloadedHideAnim();
    } else {
        if (QVResultEnum result = data.GetShowAnim(mShowAnim); result != QV_OK) {
            return result;
        }
        if (QVResultEnum result = data.GetHideAnim(mHideAnim); result != QV_OK) {
            return result;
        }
    }
    return HasOneLayer(mShowAnim) && HasOneLayer(mHideAnim) ? QV_OK : QV_FAIL;
}

QVResultEnum DialogAnimEffects::SetDialog(DialogEffectsTarget*) {
    return QV_FAIL;
}

QVResultEnum DialogAnimEffects::StartPart(const resource::ResourcePtr& anim, State state) {
    const auto* data = anim.As<animation::AnimData>();
    if (mDialog == nullptr || data == nullptr || data->GetLayerCount() == 0) {
        return QV_FAIL;
    }
    mPlayer = std::make_unique<animation::LayerAnim>(mDialog->GetEffectsLayer(), &data->GetLayer(0));
    mTime = data->GetStart();
    mEndTime = data->GetEnd();
    mState = state;
    // The first pose is applied at once, so the layer does not wait for the next Update to take
    // its starting look.
    return mPlayer->Apply(mTime);
}

QVResultEnum DialogAnimEffects::Show() {
    return StartPart(mShowAnim, STATE_SHOWING);
}

QVResultEnum DialogAnimEffects::Hide() {
    switch (mState) {
        case STATE_SHOWING:
            mHideQueued = true;
            return QV_OK;
        case STATE_HIDING:
        case STATE_HIDDEN:
            return QV_OK;
        // Idle and shown both start the hide part, so a dialog can be hidden without having been
        // shown.
        default:
            return StartPart(mHideAnim, STATE_HIDING);
    }
}

void DialogAnimEffects::Stop() {
    // Without a player Update returns early, even though mState may still say showing or hiding.
    mPlayer.reset();
    DialogEffects::Stop();
}

QVResultEnum DialogAnimEffects::Update(float dt) {
    if ((mState != STATE_SHOWING && mState != STATE_HIDING) || mPlayer == nullptr) {
        return QV_OK;
    }
    mTime += dt;
    const bool over = mTime >= mEndTime;
    if (over) {
        // The last pose is applied exactly at the end: with an end of 1.0, a time of 0.95 and a
        // step of 0.1 the time becomes 1.05 and is cut back to 1.0.
        mTime = mEndTime;
    }
    if (QVResultEnum result = mPlayer->Apply(mTime); result != QV_OK || !over) {
        return result;
    }
    // The part's state is settled before the dialog is called, so a failing or re-entrant call finds no
    // player left to apply.
    mPlayer.reset();
    if (mState == STATE_SHOWING) {
        mState = STATE_SHOWN;
        if (QVResultEnum result = mDialog->OnShown(); result != QV_OK) {
            return result;
        }
        // OnShown may have stopped the effects.
        if (mHideQueued && mDialog != nullptr) {
            mHideQueued = false;
            return Hide();
        }
        return QV_OK;
    }
    mState = STATE_HIDDEN;
    Finish();
    // Comes last, because the removal can lead back to Stop, which clears mDialog.
    return mDialog->RemoveFromManager();
}

}  // namespace widget
