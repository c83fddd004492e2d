#include "Core/Gui/DialogEffects.h"

#include "Core/Gui/DialogEffectsTarget.h"

namespace widget {

// Deleted by its parent once finished; only the player itself knows when its part is over.
DialogEffects::DialogEffects() : base::Task(true, false, false, false) {}

DialogEffects::~DialogEffects() {
    if (mDialog != nullptr) {
        mDialog->ForgetEffects(this);
    }
}

QVResultEnum DialogEffects::SetDialog(DialogEffectsTarget* dialog) {
    mDialog = dialog;
    return QV_OK;
}

void DialogEffects::Stop() {
    Finish();
    mDialog = nullptr;
}

}  // namespace widget
