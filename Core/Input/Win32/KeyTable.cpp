#include "Core/Input/Win32/KeyTable.h"

namespace input {

namespace {

// Codes first to last map to virtual keys from the first one on, one by one.
struct KeyRun {
    int firstCode;
    int lastCode;
    int firstVirtualKey;
};

constexpr KeyRun kRuns[] = {
    {8, 9, 8},        // backspace, tab
    {12, 13, 12},     // clear, return
    {19, 19, 19},     // pause
    {27, 27, 27},     // escape
    {32, 32, 32},     // space
    {48, 57, 48},     // digits
    {58, 58, 186},    // colon
    {59, 59, 186},    // semicolon
    {97, 122, 65},    // letters a-z
    {127, 127, 46},   // delete
    {256, 265, 96},   // keypad 0-9
    {266, 266, 110},  // keypad period
    {267, 267, 111},  // keypad divide
    {268, 268, 106},  // keypad multiply
    {269, 269, 109},  // keypad minus
    {270, 270, 107},  // keypad plus
    {271, 271, 13},   // keypad enter
    {273, 273, 38},   // up
    {274, 274, 40},   // down
    {275, 275, 39},   // right
    {276, 276, 37},   // left
    {277, 277, 45},   // insert
    {278, 278, 36},   // home
    {279, 279, 35},   // end
    {280, 280, 33},   // page up
    {281, 281, 34},   // page down
    {282, 296, 112},  // F1-F15
    {300, 300, 144},  // num lock
    {301, 301, 20},   // caps lock
    {302, 302, 145},  // scroll lock
    {303, 303, 161},  // right Shift
    {304, 304, 160},  // left Shift
    {305, 305, 163},  // right Control
    {306, 306, 162},  // left Control
    {307, 307, 165},  // right Alt
    {308, 308, 164},  // left Alt
    {311, 312, 91},   // left, right system key
    {315, 315, 47},   // help
    {316, 316, 42},   // print
    {317, 317, 44},   // system request
};

}  // namespace

std::array<int, kKeyCodeCount> VirtualKeysOfKeyCodes() {
    std::array<int, kKeyCodeCount> virtualKeys{};
    for (const KeyRun& run : kRuns) {
        for (int code = run.firstCode; code <= run.lastCode; ++code) {
            virtualKeys[code] = run.firstVirtualKey + (code - run.firstCode);
        }
    }
    return virtualKeys;
}

std::array<int, kVirtualKeyCount> KeyCodesOfVirtualKeys(const std::array<int, kKeyCodeCount>& virtualKeys) {
    std::array<int, kVirtualKeyCount> keyCodes{};
    for (int code = 0; code < kKeyCodeCount; ++code) {
        if (virtualKeys[code] != 0) {
            keyCodes[virtualKeys[code]] = code;
        }
    }
    return keyCodes;
}

}  // namespace input
