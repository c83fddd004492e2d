#pragma once

#include "Platform/Desktop/WindowMessage.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace test {

// Events as the desktop would send them to a window, pushed onto SDL's queue.
void PushMotion(uint32_t window, int x, int y);
void PushButton(uint32_t window, bool down, uint8_t button, uint8_t clicks, int x, int y);
void PushWheel(uint32_t window, float notches, bool flipped, int x, int y);
void PushKey(uint32_t window, bool down, SDL_Scancode scancode, SDL_Keycode keycode, bool repeat = false);
void PushText(uint32_t window, const char* utf8);
void PushWindowEvent(uint32_t window, SDL_WindowEventID event, int data1 = 0, int data2 = 0);

// Takes every pending message, of every window, without dispatching them.
std::vector<desktop::Message> TakeAllMessages();

}  // namespace test
