/*
 * Gives each new button its label font, fetched by path.
 */
#include "td/hud/HUDButton.h"

#include "td/hud/BoardFonts.h"

HUDButton::HUDButton() : labelFont(board_fonts::get(board_fonts::kMain32_1)) {}

HUDButton::~HUDButton() = default;
