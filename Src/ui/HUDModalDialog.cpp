/*
 * Turns the one-button notice into a question by undoing its button arrangement. The return state
 * of -1 means that closing the dialog restores no screen state.
 */
#include "ui/HUDModalDialog.h"

HUDModalDialog::HUDModalDialog(TDMap& map, const base::WString& caption, const base::WString& message)
    : HUDModalMessage(map, caption, message, -1) {
    if (HUDButtonOver* ok = okButton()) {
        ok->offset = 0.0f;
    }
    if (HUDButtonOver* cancel = cancelButton()) {
        cancel->visible = true;
    }
}

void HUDModalDialog::onMouseUp(int x, int y) {
    HUDModalMessage::onMouseUp(x, y);
    // Cancel is tested first and the branches exclude each other, so one release gives at most one
    // answer.
    if (HUDButtonOver* cancel = cancelButton(); cancel != nullptr && cancel->hitTest(x, y)) {
        onCancel();
    } else if (HUDButtonOver* ok = okButton(); ok != nullptr && ok->hitTest(x, y)) {
        onConfirm();
    }
}
