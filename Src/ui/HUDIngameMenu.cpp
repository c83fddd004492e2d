/*
 * Builds the pause menu from its layout, gives buttons and caption one font, and draws the emblem
 * in a second pass after the base's own.
 */
#include "ui/HUDIngameMenu.h"

#include "td/LocalStrings.h"
#include "td/hud/BoardFonts.h"

HUDIngameMenu::HUDIngameMenu() {
    loadOwnLayout(u"td/data/ingame");
    for (const auto& button : ownButtons) {
        button->labelFont = board_fonts::get(board_fonts::kMain80);
    }
    // The hidden layer keeps its entry in images, where draw finds it by name.
    setLayerVisible(kIcon, false);
    setFont(board_fonts::get(board_fonts::kMain80));
    setText(u"caption", LocalStrings::instance()->get(u"ingame_caption"));
}

void HUDIngameMenu::draw(render::Graphics& graphics) {
    HUDOwnButtonWindow::draw(graphics);
    for (const auto& image : images) {
        if (image->name == kIcon) {
            drawImage(graphics, *image);
        }
    }
}
