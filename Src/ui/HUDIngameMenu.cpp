#include "ui/HUDIngameMenu.h"

#include "td/LocalStrings.h"
#include "td/hud/BoardFonts.h"

HUDIngameMenu::HUDIngameMenu() : HUDOwnButtonWindow(board_fonts::windowFonts()) {
    LayoutRules rules;
    rules.hiddenLayers = {kIcon};
    rules.labelFont = [](const base::WString&) { return board_fonts::get(board_fonts::kMain80); };
    buildOwnLayout(u"td/data/ingame", rules);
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
