/*
 * Carries a dialog through its stay in a frame manager. On being added it asks
 * DialogEffectsManager for a player under its name and starts the show part. Close goes through
 * the player's hide part, or straight to the queued removal when there is no player. Leaving the
 * manager, detaching and destruction stop the player. The dialog only refers to the player; once
 * added as a task, the player belongs to the manager's task tree.
 */
#include "Core/Gui/Dialog.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Gui/DialogEffects.h"
#include "Core/Gui/DialogEffectsManager.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/RectHitLayer.h"

#include <memory>

namespace widget {

Dialog::Dialog() : WidgetHitTestListener(this) {
    SetListener(this, true);
    GetHitLayer()->SetListener(static_cast<WidgetHitTestListener*>(this));
}

Dialog::~Dialog() {
    StopEffects();
}

QVResultEnum Dialog::RemoveFromManager() {
    FrameManager* manager = GetManager();
    if (manager == nullptr || mRemovalQueued) {
        return QV_OK;
    }
    mRemovalQueued = true;
    return manager->RemoveFrame(this, mDeleteAfterClose, true);
}

QVResultEnum Dialog::Close(bool deleteAfter) {
    // Kept in a member because the hide part may end many updates later, and RemoveFromManager
    // reads it only then.
    mDeleteAfterClose = deleteAfter;
    return mEffects != nullptr ? mEffects->Hide() : RemoveFromManager();
}

QVResultEnum Dialog::SetEffects(DialogEffects* effects) {
    StopEffects();
    if (effects == nullptr) {
        return OnShown();
    }
    FrameManager* manager = GetManager();
    if (manager == nullptr) {
        // Nothing would run or delete them.
        QV_LOG(u"Effects for the dialog %s outside a frame manager\n", base::MakeLogStyle(u"error"),
               base::ToWideString(mName));
        delete effects;
        return QV_FAIL;
    }
    mEffects = effects;
    manager->AddTask(effects);
    return effects->Show();
}

void Dialog::StopEffects() {
    if (DialogEffects* effects = mEffects; effects != nullptr) {
        // Cleared before Stop, so a call back into the dialog finds no current player. The player
        // is not deleted here; its parent task does that once it is finished.
        mEffects = nullptr;
        effects->Stop();
    }
}

void Dialog::ForgetEffects(DialogEffects* effects) {
    // The comparison keeps the deletion of an older player from dropping the reference to its
    // successor.
    if (mEffects == effects) {
        mEffects = nullptr;
    }
}

QVResultEnum Dialog::OnDetachedFromFrame() {
    StopEffects();
    return QV_OK;
}

QVResultEnum Dialog::OnAddedToManager() {
    mRemovalQueued = false;
    if (mName.empty()) {
        return SetEffects(nullptr);
    }
    std::unique_ptr<DialogEffects> effects;
    if (QVResultEnum result = DialogEffectsManager::GetInstance()->GetDialogEffects(this, effects); result != QV_OK) {
        return result;
    }
    // An empty pointer with QV_OK means no effects: release then gives null, and SetEffects goes
    // straight to OnShown.
    return SetEffects(effects.release());
}

// The effects drive a dialog that is no longer shown: they stop with its leaving.
QVResultEnum Dialog::OnRemovedFromManager() {
    StopEffects();
    mRemovalQueued = false;
    return QV_OK;
}

}  // namespace widget
