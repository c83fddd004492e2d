#pragma once

#include <SDL.h>

#include <cstdint>

namespace desktop {

// The virtual key of a key event, with its side for Shift, Control and Alt; 0 for a key without one.
// Letters follow the keyboard layout; every other key is known by its place on the keyboard.
uint8_t VirtualKeyOf(const SDL_Keysym& key);

// The code key messages carry: either Shift, Control or Alt key gives the common one.
uint8_t CommonVirtualKey(uint8_t sidedKey);

}  // namespace desktop
