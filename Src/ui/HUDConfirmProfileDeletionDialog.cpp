/*
 * Ties the dialog's confirmation to deleting the current profile, and opens the question on the
 * root board, to which the new dialog is handed over.
 */
#include "ui/HUDConfirmProfileDeletionDialog.h"

#include "Core/Base/Log.h"
#include "td/GameWindow.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/hud/HUD.h"

HUDConfirmProfileDeletionDialog::HUDConfirmProfileDeletionDialog(TDMap& map)
    : HUDModalDialog(map, LocalStrings::instance()->get(u"profile_delete_caption"),
                     LocalStrings::instance()->get(u"profile_delete_message")) {}

void HUDConfirmProfileDeletionDialog::onConfirm() {
    HUDModalDialog::onConfirm();
    mMap.mProfile->deleteCurrentProfile();
    // Comes after the deletion, so the rebuilt screen reads the profile state left by it.
    mMap.mHud->refreshTop();
}

void showConfirmProfileDeletion(TDMap& map) {
    GameWindow* board = GameWindow::current();
    if (board == nullptr) {
        QV_LOG(u"screens: no root board to ask on before a profile is deleted\n");
        return;
    }
    board->showDialog(std::make_unique<HUDConfirmProfileDeletionDialog>(map));
}
