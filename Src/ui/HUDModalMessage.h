#pragma once

#include "Core/Base/WideString.h"
#include "ui/HUDModalBox.h"

class TDMap;

// A notice: a caption, a message and a single centred "ok" button.
class HUDModalMessage : public HUDModalBox {
public:
    // The texts are shown as given (callers localize them). returnState is the screen state the box puts
    // back when it goes; -1 puts back nothing.
    HUDModalMessage(TDMap& map, const base::WString& caption, const base::WString& message, int returnState);
    ~HUDModalMessage() override;

    int returnState() const { return mReturnState; }

protected:
    TDMap& mMap;
    int mReturnState;
};
