#pragma once

#include "ui/HUDModalDialog.h"

// Asks before the current profile is deleted; confirmed, it deletes it and the screen below rebuilds.
class HUDConfirmProfileDeletionDialog : public HUDModalDialog {
public:
    explicit HUDConfirmProfileDeletionDialog(TDMap& map);

    void onConfirm() override;
};

// Opens the confirmation as the root board's dialog; logged when there is no board.
void showConfirmProfileDeletion(TDMap& map);
