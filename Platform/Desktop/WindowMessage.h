#pragma once

#include <cstdint>

namespace desktop {

enum class MessageKind : uint8_t {
    Close,             // the user asked to close the window
    Destroy,           // the window is being destroyed; sent at once, never queued
    Activate,          // `active`: the window gained or lost the keyboard focus
    Size,              // `minimized`: the window was minimised, or restored or maximised from it
    Move,              // `x`, `y`: the new position of the window
    MouseMove,         // `x`, `y`: the pointer in client coordinates (consecutive moves are merged)
    MouseDown,         // `x`, `y`, `button` (1 left, 3 right)
    MouseUp,           // `x`, `y`, `button`
    MouseDoubleClick,  // `x`, `y`, `button`: the second press of a double click, in place of its MouseDown
    MouseWheel,        // `x`, `y` (client coordinates), `wheelDelta`: 120 a notch, positive away from the user
    MouseLeave,        // `x`, `y`: the pointer left the client area; the last position known inside
    KeyDown,           // `key`, `repeat`
    KeyUp,             // `key`
    Char,              // `character`: the text a key produced, when it is one UTF-16 unit
};

struct Message {
    MessageKind kind = MessageKind::Close;
    uint32_t window = 0;  // the window's id; 0 for none
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;
    int32_t wheelDelta = 0;
    // The virtual key as key messages carry it: either Shift, Control or Alt key gives the common code.
    uint8_t key = 0;
    // The key with its side (left or right Shift, Control, Alt); the same as `key` for the other keys.
    uint8_t sidedKey = 0;
    bool repeat = false;
    bool active = false;
    bool minimized = false;
    char16_t character = 0;
};

// The procedure of a window: receives the window's messages as they are dispatched.
class MessageHandler {
public:
    virtual void OnMessage(const Message& message) = 0;

protected:
    ~MessageHandler() = default;
};

}  // namespace desktop
