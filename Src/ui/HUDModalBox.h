#pragma once

#include "ui/HUDOwnButtonWindow.h"

// What every small box of the game shares: the layout "td/data/mm" with its "cancel" and "ok" buttons,
// drawn above the screens.
class HUDModalBox : public HUDOwnButtonWindow {
public:
    HUDModalBox();

    HUDButtonOver* cancelButton() const { return ownButton(0); }
    HUDButtonOver* okButton() const { return ownButton(1); }

private:
    HUDButtonOver* ownButton(size_t index) const {
        return index < ownButtons.size() ? ownButtons[index].get() : nullptr;
    }
};
