#include "ui/HUDModalMessage.h"

#include "td/TDMap.h"

namespace {

// Moves the "ok" button from its place left of the box's centre onto it.
constexpr float kOkToCentre = 120.0f;

}  // namespace

HUDModalMessage::HUDModalMessage(TDMap& map, const base::WString& caption, const base::WString& message,
                                 int returnState)
    : mMap(map), mReturnState(returnState) {
    setLayerVisible(u"input", false);
    setText(u"caption", caption);
    setText(u"message", message);
    if (HUDButtonOver* ok = okButton()) {
        ok->offset = kOkToCentre;
    }
    if (HUDButtonOver* cancel = cancelButton()) {
        cancel->visible = false;
    }
}

// The box is deleted after the frame that closed it: by then the game may have moved on to another screen
// (a level restart clears the stack), which the box must leave alone.
HUDModalMessage::~HUDModalMessage() {
    if (mReturnState != -1 && mMap.mScreenState == TDMap::kModal) {
        mMap.mScreenState = mReturnState;
    }
}
