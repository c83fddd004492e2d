#pragma once

#include "ui/HUDOwnButtonWindow.h"

// The pause menu over a stopped level: resume, restart, main menu, levels and options, under a caption,
// with the menu's emblem drawn over its buttons.
class HUDIngameMenu : public HUDOwnButtonWindow {
public:
    static constexpr const char16_t* kIcon = u"main_menu_ico";

    HUDIngameMenu();

    // The emblem's picture is hidden, so the base leaves it out; it is drawn last, over the buttons.
    void draw(render::Graphics& graphics) override;
};
