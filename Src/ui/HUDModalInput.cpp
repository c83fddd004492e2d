/*
 * Edits a profile name and hands it to the profile. Typing and backspace change the box's own
 * copy, and nameChanged then publishes it to the map and shows or hides "ok". A click on "ok" runs
 * confirm, which takes the name from the map, closes the box and picks the next screen by the
 * context the entry was opened from.
 */
#include "ui/HUDModalInput.h"

#include "Core/Base/Format.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"

#include <algorithm>

namespace {

constexpr int kBackspace = 8;
constexpr float kNameIndent = 10.0f;

// Drawing and the glyph test in onChar share this font, so a typed character is accepted only if
// it can be drawn.
render::Font* nameFont() {
    return board_fonts::get(board_fonts::kMain32_2).As<render::Font>();
}

}  // namespace

HUDModalInput::HUDModalInput(TDMap& map) : mMap(map) {
    if (mMap.mScreenState == TDMap::kNameInputRename) {
        mName = mMap.mProfile->getCurrentName();
    } else {
        // The number is the count of names in the file, so with two profiles the suggestion ends
        // in 2. It may already be taken, in which case "ok" stays hidden until the name is edited.
        mName = LocalStrings::instance()->get(u"default_player") +
                base::FormatString(u"%d", static_cast<int>(mMap.mProfile->getFileNames().size()));
    }
    const auto input =
        std::find_if(images.begin(), images.end(), [](const auto& image) { return image->name == u"input"; });
    // Borrowed from the window's images, which own it; null if the layout has no such layer, and
    // then the name is not drawn.
    mInputFrame = input != images.end() ? input->get() : nullptr;
    setText(u"caption", LocalStrings::instance()->get(u"profile_edit_caption"));
    nameChanged();
}

bool HUDModalInput::nameAccepted() const {
    if (mName.empty()) {
        return false;
    }
    const std::vector<base::WString> taken = mMap.mProfile->getFileNames();
    // When renaming, the unchanged current name counts as taken if the file lists it, so "ok"
    // appears only after an edit.
    return std::find(taken.begin(), taken.end(), mName) == taken.end();
}

void HUDModalInput::nameChanged() {
    mMap.mEnteredName = mName;
    if (HUDButtonOver* ok = okButton()) {
        ok->visible = nameAccepted();
    }
}

void HUDModalInput::draw(render::Graphics& graphics) {
    HUDModalBox::draw(graphics);
    render::Font* font = nameFont();
    if (mInputFrame == nullptr || font == nullptr || mName.empty()) {
        return;
    }
    graphics.SetFont(font);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    auto text = graphics.DrawText(mName);
    text->mHAlign = render::ALIGN_START;
    text->mVAlign = render::ALIGN_CENTER;
    math::Transform2D at;
    // Start and centre alignment make this the text's left end and vertical middle: a field at y
    // 100 with height 40 centres the name on 120.
    at.Translate(mInputFrame->x + kNameIndent, mInputFrame->y + mInputFrame->height / 2.0f);
    text.Transform(at);
}

void HUDModalInput::onChar(int character) {
    if (mName.size() < kMaxNameLength) {
        // One UTF-16 unit per character: the font has no glyphs beyond the basic plane.
        const render::Font* font = nameFont();
        // The lower bound refuses the space and all control characters, including a backspace
        // delivered as a character.
        if (character > u' ' && character <= 0xFFFF && font != nullptr &&
            font->HasChar(static_cast<char16_t>(character))) {
            mName.push_back(static_cast<char16_t>(character));
        }
    }
    nameChanged();
}

void HUDModalInput::onKeyDown(int key) {
    if (key != kBackspace) {
        return;
    }
    // Removing from an empty string would be undefined behaviour.
    if (!mName.empty()) {
        mName.pop_back();
    }
    nameChanged();
}

base::WString HUDModalInput::onClick(int x, int y) {
    // The pops below only take the box off the stack; it is deleted after this click has run.
    const base::WString clicked = HUDModalBox::onClick(x, y);
    if (clicked == u"cancel" && mMap.mScreenState == TDMap::kNameInputRename) {
        mMap.mEnteredName.clear();
        mMap.mHud->popWindow();
        mMap.mScreenState = TDMap::kProfiles;
    } else if (clicked == u"ok") {
        confirm();
    }
    return clicked;
}

// The name must be used before it is cleared, and the screen state read before it is changed. From
// the main menu or the shop, a second pop also removes the window under this box before the next
// screen opens; otherwise the profiles screen underneath stays.
void HUDModalInput::confirm() {
    HUD& hud = *mMap.mHud;
    if (mMap.mScreenState == TDMap::kNameInputRename) {
        mMap.mProfile->renameCurrentProfile(mMap.mEnteredName);
    } else {
        mMap.mProfile->createProfile(mMap.mEnteredName);
    }
    hud.popWindow();
    mMap.mEnteredName.clear();
    if (mMap.mInputContext == u"mmenu") {
        hud.popWindow();
        hud.showEpisodeSelect();
    } else if (mMap.mInputContext == u"shop") {
        hud.popWindow();
        hud.showShop(false);
        TDMap::setShopReturnContext(u"mmenu");
    } else {
        mMap.mScreenState = TDMap::kProfiles;
    }
    // Last, so that the window now on top shows the new name.
    hud.refreshTop();
}
