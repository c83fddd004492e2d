/*
 * Gives a new button its label font, taken from the board fonts.
 */
#include "td/HUDButton.h"

#include "td/BoardFonts.h"

HUDButton::HUDButton() : labelFont(board_fonts::get(board_fonts::kMain32_1)) {}

HUDButton::~HUDButton() = default;
