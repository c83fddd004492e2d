/*
 * Feeds made-up input into SDL's queue and collects the window messages waiting in the desktop
 * layer. Each push function fills a zeroed event of one kind and hands it to Push, so fields it
 * does not set, such as key modifiers, are 0. TakeAllMessages empties the message queue into a
 * list for a test to compare.
 */
#include "support/DesktopEvents.h"

#include "Platform/Desktop/MessageQueue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace test {

namespace {

// SDL's event queue must be running; a test that pushes without it is broken.
void Push(SDL_Event event) {
    // 1 means queued; 0 means an event filter dropped it, which is as fatal here as an error.
    if (SDL_PushEvent(&event) != 1) {
        std::fprintf(stderr, "cannot push an event: %s\n", SDL_GetError());
        std::abort();
    }
}

}  // namespace

void PushMotion(uint32_t window, int x, int y) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.windowID = window;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void PushButton(uint32_t window, bool down, uint8_t button, uint8_t clicks, int x, int y) {
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window;
    event.button.button = button;
    // Type and state both follow down, so they cannot disagree.
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    Push(event);
}

void PushWheel(uint32_t window, float notches, bool flipped, int x, int y) {
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = window;
    // The whole-notch field cuts towards zero, so half a notch gives y 0 and preciseY 0.5.
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.preciseY = notches;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    Push(event);
}

void PushKey(uint32_t window, bool down, SDL_Scancode scancode, SDL_Keycode keycode, bool repeat) {
    SDL_Event event{};
    event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    Push(event);
}

void PushText(uint32_t window, const char* utf8) {
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    // Copies at most one byte less than the buffer holds; the zeroed event supplies the
    // terminator, and longer text is cut.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    Push(event);
}

void PushWindowEvent(uint32_t window, SDL_WindowEventID id, int data1, int data2) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = id;
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
}

std::vector<desktop::Message> TakeAllMessages() {
    std::vector<desktop::Message> messages;
    desktop::Message message;
    // Peeking here also removes the message, or the loop would not end.
    while (desktop::PeekMessage(0, &message)) {
        messages.push_back(message);
    }
    return messages;
}

}  // namespace test
