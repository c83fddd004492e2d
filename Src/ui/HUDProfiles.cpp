/*
 * Shows the profile names in numbered slots and lets a press choose the current one. The profile
 * holds the data: refresh copies its names into the texts and markers, and a selection changes the
 * profile first and then calls refresh. Deletion is only started here, by opening the
 * confirmation.
 */
#include "ui/HUDProfiles.h"

#include "Core/Base/Format.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"
#include "ui/HUDConfirmProfileDeletionDialog.h"

#include <algorithm>

namespace {

// Builds the layout names of a slot: "profile" and 3 give "profile3".
base::WString numbered(const char16_t* prefix, int slot) {
    return base::FormatString(u"%s%d", base::WString(prefix), slot);
}

// Points on the edge are outside: a rectangle at x 100 with width 50 takes 101 to 149.
bool strictlyInside(const TDFrameEntry& rect, int px, int py) {
    const auto x = static_cast<float>(px);
    const auto y = static_cast<float>(py);
    return x > rect.x && x < rect.x + rect.width && y > rect.y && y < rect.y + rect.height;
}

}  // namespace

HUDProfiles::HUDProfiles(TDMap& map) : mMap(map) {
    loadOwnLayout(u"td/data/profiles");
    setText(u"caption", LocalStrings::instance()->get(u"profiles_caption"));
    refresh();
    setFont(board_fonts::get(board_fonts::kMain32_2));
    setText(u"select", LocalStrings::instance()->get(u"profiles_select"));
}

// A profiles file may hold more names than there are slots: those beyond the fifth are not shown.
void HUDProfiles::refresh() {
    const std::vector<base::WString>& names = mMap.mProfile->getNames();
    const int filled = std::min(static_cast<int>(names.size()), kSlots);
    const base::WString& current = mMap.mProfile->getCurrentName();
    const base::WString empty = LocalStrings::instance()->get(u"empty_profile");
    // Slots count from 1 and names from 0, so slot 3 shows names[2].
    for (int slot = 1; slot <= kSlots; ++slot) {
        const bool used = slot <= filled;
        const base::WString& shown = used ? names[slot - 1] : empty;
        setText(numbered(u"profile", slot), shown);
        if (HUDButtonOver* marker = findOwnButton(numbered(u"p", slot))) {
            marker->label = shown;
            // The test of used keeps an empty slot from being marked when the current name happens
            // to equal the placeholder text.
            marker->visible = used && shown == current;
        }
    }
    if (HUDButtonOver* confirm = findOwnButton(u"confirm")) {
        confirm->visible = !names.empty();
    }
}

void HUDProfiles::onMouseDown(int x, int y) {
    HUDOwnButtonWindow::onMouseDown(x, y);
    // A copy, so the name passed on does not depend on the profile's own list while selectProfile
    // runs.
    const std::vector<base::WString> names = mMap.mProfile->getNames();
    const int filled = std::min(static_cast<int>(names.size()), kSlots);
    // Empty slots are left out, since they have no name to select.
    for (int slot = 1; slot <= filled; ++slot) {
        const auto rect = textRects.find(numbered(u"profile", slot));
        if (rect != textRects.end() && strictlyInside(*rect->second, x, y)) {
            mMap.mProfile->selectProfile(names[slot - 1]);
            refresh();
            return;
        }
    }
}

base::WString HUDProfiles::onClick(int x, int y) {
    const base::WString clicked = HUDOwnButtonWindow::onClick(x, y);
    // Without a current profile no confirmation opens, but the button's name is still returned to
    // the caller.
    if (clicked == u"delete" && !mMap.mProfile->getCurrentName().empty()) {
        showConfirmProfileDeletion(mMap);
    }
    return clicked;
}
