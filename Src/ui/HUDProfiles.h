#pragma once

#include "Core/Base/WideString.h"
#include "ui/HUDOwnButtonWindow.h"

class TDMap;

// The player's profiles in five slots: a press on a filled slot makes that profile current, whose slot shows
// the marker; buttons create, rename and delete (after a confirmation) and go back.
class HUDProfiles : public HUDOwnButtonWindow {
public:
    static constexpr int kSlots = 5;

    explicit HUDProfiles(TDMap& map);

    // The slots, the marker and "confirm" from the profile names as they are now.
    void refresh() override;
    // The buttons' press, then the slot under the point.
    void onMouseDown(int x, int y) override;
    // "delete" with a current profile opens the confirmation.
    base::WString onClick(int x, int y) override;

private:
    TDMap& mMap;
};
