#pragma once

#include "Core/Base/WideString.h"
#include "ui/HUDModalBox.h"

class TDMap;
class TDFrameEntry;

// The entry of a profile's name: a new profile in screen state 14, the current one renamed in 15. The name
// being typed is the level controller's mEnteredName as well; "ok" shows only while it would be accepted.
class HUDModalInput : public HUDModalBox {
public:
    static constexpr size_t kMaxNameLength = 16;

    explicit HUDModalInput(TDMap& map);

    // The buttons, then the name in its field.
    void draw(render::Graphics& graphics) override;
    // A glyph of the name's font, except the space, while there is room.
    void onChar(int character) override;
    // Backspace takes the last character off.
    void onKeyDown(int key) override;
    // "ok" creates or renames and leaves for where the entry was opened from; "cancel" while renaming goes
    // back to the profiles screen (the dispatcher cancels a new profile).
    base::WString onClick(int x, int y) override;

    const base::WString& name() const { return mName; }
    // Not empty and no profile of the file has it.
    bool nameAccepted() const;

private:
    void nameChanged();
    void confirm();

    TDMap& mMap;
    const TDFrameEntry* mInputFrame = nullptr;
    base::WString mName;
};
