#pragma once

#include "Platform/Desktop/WindowMessage.h"

#include <array>
#include <cstdint>

namespace desktop {

// The message queue of the main thread. It reads the desktop's pending events as messages of their windows
// whenever a message is asked for; it also answers the restore requests of later starts then.

// Takes the first pending message of the window (0: of any window); false when there is none.
bool PeekMessage(uint32_t window, Message* message);

// Hands the message to its window's handler; a message of a window that is gone is dropped.
void DispatchMessage(const Message& message);

// Drops every pending message of the window.
void DiscardMessages(uint32_t window);

// Every virtual key with vk::kDownBit while it is down and vk::kToggledBit flipping at every press, as of
// the key messages taken so far: a key pressed and released before its messages are taken still reads as
// down while its press is handled.
using KeyboardState = std::array<uint8_t, 256>;
const KeyboardState& GetKeyboardState();

}  // namespace desktop
