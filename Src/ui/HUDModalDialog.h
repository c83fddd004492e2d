#pragma once

#include "ui/HUDModalMessage.h"

// A question with a confirm ("ok") and a cancel button in their layout places. Released over one of them it
// answers through onConfirm or onCancel; both close it.
class HUDModalDialog : public HUDModalMessage {
public:
    HUDModalDialog(TDMap& map, const base::WString& caption, const base::WString& message);

    void onMouseUp(int x, int y) override;

    virtual void onConfirm() { alive = false; }
    virtual void onCancel() { alive = false; }
};
