/*
 * Turns SDL events into window messages and keeps them in one queue. PeekMessage first pumps SDL
 * and translates what has arrived, then takes out the oldest message that fits the window;
 * DispatchMessage hands a message to its window's handler. Key states change when a key message is
 * taken, not when it arrives, so GetKeyboardState agrees with the messages the caller has seen.
 * The shared queue has no lock and pumps SDL, so all of this belongs on the thread that runs SDL's
 * video.
 */
#include "Platform/Desktop/MessageQueue.h"

#include "Platform/Desktop/KeyTranslation.h"
#include "Platform/Desktop/SingleInstance.h"
#include "Platform/Desktop/VirtualKeys.h"
#include "Platform/Desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

namespace desktop {

namespace {

// The wheelDelta of one full notch; half a notch from a smooth wheel gives 60.
constexpr int32_t kWheelNotch = 120;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The text as one UTF-16 unit: one character of the basic plane in valid UTF-8.
std::optional<char16_t> SingleUnit(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const size_t length = std::strlen(text);
    if (length == 1 && bytes[0] < 0x80) {
        return bytes[0];
    }
    if (length == 2 && (bytes[0] & 0xE0) == 0xC0 && IsContinuation(bytes[1])) {
        // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
        const char16_t unit = static_cast<char16_t>(((bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F));
        // A smaller value would be an ASCII character written in two bytes, which valid UTF-8 does
        // not allow.
        return unit >= 0x80 ? std::optional<char16_t>(unit) : std::nullopt;
    }
    if (length == 3 && (bytes[0] & 0xF0) == 0xE0 && IsContinuation(bytes[1]) && IsContinuation(bytes[2])) {
        const char16_t unit =
            static_cast<char16_t>(((bytes[0] & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F));
        // Surrogates are halves of UTF-16 pairs and have no valid UTF-8 form of their own.
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        return unit >= 0x800 && !surrogate ? std::optional<char16_t>(unit) : std::nullopt;
    }
    // Empty text, several characters and malformed bytes end here, as do four-byte characters,
    // which need two UTF-16 units.
    return std::nullopt;
}

// 0 stands for a button that sends no messages; TranslateButton drops its events.
int32_t ButtonNumber(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 3;
        default:
            return 0;
    }
}

// Holds the translated messages together with state gathered on the way: pointer positions are
// written while events are translated, key states while key messages are taken.
class Queue {
public:
    void Pump();
    bool Take(uint32_t window, Message* message);
    void Discard(uint32_t window);
    const KeyboardState& Keys() const { return mKeys; }

private:
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    void TranslateButton(const SDL_MouseButtonEvent& event);
    void TranslateWheel(const SDL_MouseWheelEvent& event);
    void TranslateKey(const SDL_KeyboardEvent& event);
    void TranslateText(const SDL_TextInputEvent& event);
    void Append(const Message& message);
    void NoteKey(const Message& message);
    void SetKeyDown(uint8_t key, bool down);

    struct Pointer {
        int32_t x = 0;
        int32_t y = 0;
    };

    // Oldest first. Take may remove one from the middle when it looks for a certain window.
    std::deque<Message> mMessages;
    std::unordered_map<uint32_t, Pointer> mPointers;  // the last position inside each window
    // One byte for each virtual key, holding its down and toggled bits; all keys start up and
    // untoggled.
    KeyboardState mKeys{};
};

// The one queue behind the public functions, created on first use.
Queue& TheQueue() {
    static Queue queue;
    return queue;
}

Message MessageOf(MessageKind kind, uint32_t window) {
    Message message;
    message.kind = kind;
    message.window = window;
    return message;
}

void Queue::Pump() {
    // Comes before the check below, so requests are served even while SDL's event system is not
    // running.
    SingleInstance::ServeRequests();
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    // SDL_PeepEvents only takes what is already in SDL's queue, so the system's events have to be
    // gathered first.
    SDL_PumpEvents();
    SDL_Event events[64];
    int count = 0;
    // Repeats until SDL's queue is empty: 100 waiting events come as 64, then 36, then 0. A
    // negative count, SDL's error result, ends the loop too.
    while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < count; ++i) {
            Translate(events[i]);
        }
    }
}

void Queue::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // A termination request or the last window closing: every window is asked to close.
            for (Window* window : Window::All()) {
                Append(MessageOf(MessageKind::Close, window->GetId()));
            }
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_MOUSEMOTION: {
            Message message = MessageOf(MessageKind::MouseMove, event.motion.windowID);
            message.x = event.motion.x;
            message.y = event.motion.y;
            // Kept for the leave event, which carries no position.
            mPointers[message.window] = {message.x, message.y};
            Append(message);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            TranslateWheel(event.wheel);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_TEXTINPUT:
            TranslateText(event.text);
            break;
        default:
            break;
    }
}

void Queue::TranslateWindowEvent(const SDL_WindowEvent& event) {
    // Starts as Close, so that case has nothing to fill in. The other handled cases set their own
    // kind, and the rest return before anything is queued.
    Message message = MessageOf(MessageKind::Close, event.windowID);
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            message.kind = MessageKind::Activate;
            message.active = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            message.kind = MessageKind::Size;
            // Restored and maximized windows both report a size message with this false.
            message.minimized = event.event == SDL_WINDOWEVENT_MINIMIZED;
            break;
        case SDL_WINDOWEVENT_MOVED:
            message.kind = MessageKind::Move;
            message.x = event.data1;
            message.y = event.data2;
            break;
        case SDL_WINDOWEVENT_LEAVE: {
            message.kind = MessageKind::MouseLeave;
            // A window whose pointer has not been seen yet gets 0, 0.
            const Pointer pointer = mPointers[event.windowID];
            message.x = pointer.x;
            message.y = pointer.y;
            break;
        }
        default:
            return;
    }
    Append(message);
}

void Queue::TranslateButton(const SDL_MouseButtonEvent& event) {
    const int32_t button = ButtonNumber(event.button);
    if (button == 0) {
        return;
    }
    Message message = MessageOf(MessageKind::MouseUp, event.windowID);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // Every second press of a run of quick clicks completes a double click, as a desktop counts them.
        const bool second = event.clicks >= 2 && event.clicks % 2 == 0;
        // Clicks 1, 2, 3 and 4 give down, double, down, double; the release after each stays a
        // MouseUp.
        message.kind = second ? MessageKind::MouseDoubleClick : MessageKind::MouseDown;
    }
    message.x = event.x;
    message.y = event.y;
    message.button = button;
    mPointers[message.window] = {message.x, message.y};
    Append(message);
}

void Queue::TranslateWheel(const SDL_MouseWheelEvent& event) {
    float notches = event.preciseY;
    // SDL reports a flipped wheel with the opposite sign; negating it gives the usual direction.
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
    }
    // Less than 1/240 of a notch rounds to 0 and sends nothing, and neither does purely horizontal
    // scrolling.
    const long delta = std::lround(notches * kWheelNotch);
    if (delta == 0) {
        return;
    }
    // The delta travels as a 16-bit value.
    Message message = MessageOf(MessageKind::MouseWheel, event.windowID);
    // 300 notches in one event would make 36000 and are cut to 32767.
    message.wheelDelta = static_cast<int32_t>(std::clamp<long>(delta, INT16_MIN, INT16_MAX));
    message.x = event.mouseX;
    message.y = event.mouseY;
    Append(message);
}

void Queue::TranslateKey(const SDL_KeyboardEvent& event) {
    const uint8_t sidedKey = VirtualKeyOf(event.keysym);
    if (sidedKey == 0) {
        return;
    }
    Message message = MessageOf(event.type == SDL_KEYDOWN ? MessageKind::KeyDown : MessageKind::KeyUp, event.windowID);
    // The message carries both codes: the common one, and the sided one that NoteKey needs to tell
    // left from right.
    message.key = CommonVirtualKey(sidedKey);
    message.sidedKey = sidedKey;
    message.repeat = event.repeat != 0;
    Append(message);
}

void Queue::TranslateText(const SDL_TextInputEvent& event) {
    const std::optional<char16_t> unit = SingleUnit(event.text);
    if (!unit) {
        return;
    }
    Message message = MessageOf(MessageKind::Char, event.windowID);
    message.character = *unit;
    Append(message);
}

void Queue::Append(const Message& message) {
    // Like a desktop's own queue, it holds at most one move at its end: a newer one replaces it.
    if (message.kind == MessageKind::MouseMove && !mMessages.empty() &&
        mMessages.back().kind == MessageKind::MouseMove && mMessages.back().window == message.window) {
        // Only neighbouring moves merge: move, move, button, move becomes move, button, move, so
        // clicks keep their place among the moves.
        mMessages.back() = message;
        return;
    }
    mMessages.push_back(message);
}

bool Queue::Take(uint32_t window, Message* message) {
    Pump();
    const auto found = std::find_if(mMessages.begin(), mMessages.end(), [window](const Message& pending) {
        // Window 0 takes messages for any window.
        return window == 0 || pending.window == window;
    });
    if (found == mMessages.end()) {
        return false;
    }
    *message = *found;
    // Erasing invalidates the iterator, so the message is copied out first.
    mMessages.erase(found);
    if (message->kind == MessageKind::KeyDown || message->kind == MessageKind::KeyUp) {
        NoteKey(*message);
    }
    return true;
}

// Records the sided key first, because the state of the common key is worked out from both sides.
void Queue::NoteKey(const Message& message) {
    SetKeyDown(message.sidedKey, message.kind == MessageKind::KeyDown);
    if (message.key != message.sidedKey) {
        // The sides of Shift, Control and Alt lie in pairs from left Shift on, in that order.
        const auto left = static_cast<uint8_t>(vk::LeftShift + 2 * (message.key - vk::Shift));
        // With both Control keys held, releasing the left one leaves the right one's bit set, so
        // Control still counts as down.
        const bool down = ((mKeys[left] | mKeys[left + 1]) & vk::kDownBit) != 0;
        SetKeyDown(message.key, down);
    }
}

void Queue::SetKeyDown(uint8_t key, bool down) {
    const bool wasDown = (mKeys[key] & vk::kDownBit) != 0;
    // Repeats arrive as further KeyDown messages and find the key already down, so holding Caps
    // Lock toggles it once; the next press after a release toggles it back.
    if (down && !wasDown) {
        mKeys[key] ^= vk::kToggledBit;
    }
    mKeys[key] = down ? (mKeys[key] | vk::kDownBit) : (mKeys[key] & ~vk::kDownBit);
}

// Forgets the window's last pointer position along with its messages; those of other windows stay
// in order.
void Queue::Discard(uint32_t window) {
    mMessages.erase(std::remove_if(mMessages.begin(), mMessages.end(),
                                   [window](const Message& pending) { return pending.window == window; }),
                    mMessages.end());
    mPointers.erase(window);
}

}  // namespace

bool PeekMessage(uint32_t window, Message* message) {
    return TheQueue().Take(window, message);
}

void DispatchMessage(const Message& message) {
    // The window is looked up by its id at this moment, so a message whose window is no longer
    // found is dropped.
    Window* window = Window::Find(message.window);
    if (window != nullptr && window->GetHandler() != nullptr) {
        window->GetHandler()->OnMessage(message);
    }
}

void DiscardMessages(uint32_t window) {
    TheQueue().Discard(window);
}

// Refers to the live state, which changes as PeekMessage takes key messages; copy it to keep a
// snapshot.
const KeyboardState& GetKeyboardState() {
    return TheQueue().Keys();
}

}  // namespace desktop
