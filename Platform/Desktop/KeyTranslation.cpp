/*
 * Turns SDL key events into 8-bit virtual keys. VirtualKeyOf takes a Latin letter from the keysym
 * and looks every other key up by scancode, in a table made from runs of consecutive codes plus
 * the single entries. CommonVirtualKey then folds the left and right codes of a modifier into one.
 * The table is built once and not changed afterwards.
 */
#include "Platform/Desktop/KeyTranslation.h"

#include "Platform/Desktop/VirtualKeys.h"

#include <array>

namespace desktop {

namespace {

// Several scancodes may share one virtual key, as both Return keys do, but each scancode has a
// single slot in the table.
struct ScancodeKey {
    SDL_Scancode scancode;
    uint8_t key;
};

// Keys whose virtual key is one number each; the runs (letters, digits, function keys, keypad digits)
// are added by ScancodeTable.
constexpr ScancodeKey kSingleKeys[] = {
    {SDL_SCANCODE_0, vk::Digit0},
    {SDL_SCANCODE_RETURN, vk::Return},
    {SDL_SCANCODE_ESCAPE, vk::Escape},
    {SDL_SCANCODE_BACKSPACE, vk::Back},
    {SDL_SCANCODE_TAB, vk::Tab},
    {SDL_SCANCODE_SPACE, vk::Space},
    {SDL_SCANCODE_MINUS, vk::Minus},
    {SDL_SCANCODE_EQUALS, vk::Equals},
    {SDL_SCANCODE_LEFTBRACKET, vk::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, vk::RightBracket},
    {SDL_SCANCODE_BACKSLASH, vk::Backslash},
    {SDL_SCANCODE_NONUSHASH, vk::Backslash},
    {SDL_SCANCODE_SEMICOLON, vk::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, vk::Apostrophe},
    {SDL_SCANCODE_GRAVE, vk::Grave},
    {SDL_SCANCODE_COMMA, vk::Comma},
    {SDL_SCANCODE_PERIOD, vk::Period},
    {SDL_SCANCODE_SLASH, vk::Slash},
    {SDL_SCANCODE_CAPSLOCK, vk::CapsLock},
    {SDL_SCANCODE_PRINTSCREEN, vk::PrintScreen},
    {SDL_SCANCODE_SYSREQ, vk::PrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, vk::ScrollLock},
    {SDL_SCANCODE_PAUSE, vk::Pause},
    {SDL_SCANCODE_INSERT, vk::Insert},
    {SDL_SCANCODE_HOME, vk::Home},
    {SDL_SCANCODE_PAGEUP, vk::PageUp},
    {SDL_SCANCODE_DELETE, vk::Delete},
    {SDL_SCANCODE_END, vk::End},
    {SDL_SCANCODE_PAGEDOWN, vk::PageDown},
    {SDL_SCANCODE_RIGHT, vk::Right},
    {SDL_SCANCODE_LEFT, vk::Left},
    {SDL_SCANCODE_DOWN, vk::Down},
    {SDL_SCANCODE_UP, vk::Up},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock},
    {SDL_SCANCODE_KP_DIVIDE, vk::NumpadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, vk::NumpadMultiply},
    {SDL_SCANCODE_KP_MINUS, vk::NumpadSubtract},
    {SDL_SCANCODE_KP_PLUS, vk::NumpadAdd},
    {SDL_SCANCODE_KP_ENTER, vk::Return},
    {SDL_SCANCODE_KP_0, vk::Numpad0},
    {SDL_SCANCODE_KP_PERIOD, vk::NumpadDecimal},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::ExtraBackslash},
    {SDL_SCANCODE_APPLICATION, vk::Menu},
    {SDL_SCANCODE_MENU, vk::Menu},
    {SDL_SCANCODE_HELP, vk::Help},
    {SDL_SCANCODE_CLEAR, vk::Clear},
    {SDL_SCANCODE_LCTRL, vk::LeftControl},
    {SDL_SCANCODE_LSHIFT, vk::LeftShift},
    {SDL_SCANCODE_LALT, vk::LeftAlt},
    {SDL_SCANCODE_LGUI, vk::LeftSystem},
    {SDL_SCANCODE_RCTRL, vk::RightControl},
    {SDL_SCANCODE_RSHIFT, vk::RightShift},
    {SDL_SCANCODE_RALT, vk::RightAlt},
    {SDL_SCANCODE_RGUI, vk::RightSystem},
};

using Table = std::array<uint8_t, SDL_NUM_SCANCODES>;

// Fills an inclusive range and relies on both numberings being consecutive: in the run from A to
// Z, SDL_SCANCODE_C lies two after the first and gets LetterA + 2.
void AddRun(Table& table, int firstScancode, int lastScancode, int firstKey) {
    for (int scancode = firstScancode; scancode <= lastScancode; ++scancode) {
        table[scancode] = static_cast<uint8_t>(firstKey + scancode - firstScancode);
    }
}

Table ScancodeTable() {
    // Zeroed, so a scancode that is not filled in below reports no virtual key.
    Table table{};
    // These entries serve layouts without Latin letters: on a Cyrillic one the keysym lies outside
    // a to z, and the key's place decides.
    AddRun(table, SDL_SCANCODE_A, SDL_SCANCODE_Z, vk::LetterA);
    // SDL numbers 0 after 9, so the run starts at 1 and the digit 0 is a single entry; the keypad
    // digits work the same way.
    AddRun(table, SDL_SCANCODE_1, SDL_SCANCODE_9, vk::Digit0 + 1);
    AddRun(table, SDL_SCANCODE_F1, SDL_SCANCODE_F12, vk::F1);
    // In SDL's numbering F13 does not follow F12, while the virtual keys go on without a gap;
    // hence two runs.
    AddRun(table, SDL_SCANCODE_F13, SDL_SCANCODE_F24, vk::F1 + 12);
    AddRun(table, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, vk::Numpad0 + 1);
    for (const ScancodeKey& entry : kSingleKeys) {
        table[entry.scancode] = entry.key;
    }
    return table;
}

}  // namespace

uint8_t VirtualKeyOf(const SDL_Keysym& key) {
    // On a French layout the key in the place of Q has the keysym SDLK_a and gives LetterA. SDL's
    // keysyms for letters are lower case even with Shift held, so one range is enough.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return static_cast<uint8_t>(vk::LetterA + (key.sym - SDLK_a));
    }
    // Built on the first call that gets this far; later calls share it.
    static const Table table = ScancodeTable();
    // Keeps the scancode from indexing outside the table.
    if (key.scancode < 0 || key.scancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    return table[key.scancode];
}

// Other keys, the two system keys among them, come back unchanged. A result that differs from the
// argument therefore marks a Shift, Control or Alt key, which the message queue relies on when it
// records key states.
uint8_t CommonVirtualKey(uint8_t sidedKey) {
    switch (sidedKey) {
        case vk::LeftShift:
        case vk::RightShift:
            return vk::Shift;
        case vk::LeftControl:
        case vk::RightControl:
            return vk::Control;
        case vk::LeftAlt:
        case vk::RightAlt:
            return vk::Alt;
        default:
            return sidedKey;
    }
}

}  // namespace desktop
