#pragma once

#include <cstdint>

// Keys in the desktop's virtual-key numbering: letters are their upper-case ASCII codes, digits their
// ASCII codes. Only the keys that code names are listed.
namespace desktop::vk {

constexpr uint8_t Back = 8;
constexpr uint8_t Tab = 9;
constexpr uint8_t Clear = 12;
constexpr uint8_t Return = 13;
constexpr uint8_t Shift = 16;    // either Shift key
constexpr uint8_t Control = 17;  // either Control key
constexpr uint8_t Alt = 18;      // either Alt key
constexpr uint8_t Pause = 19;
constexpr uint8_t CapsLock = 20;
constexpr uint8_t Escape = 27;
constexpr uint8_t Space = 32;
constexpr uint8_t PageUp = 33;
constexpr uint8_t PageDown = 34;
constexpr uint8_t End = 35;
constexpr uint8_t Home = 36;
constexpr uint8_t Left = 37;
constexpr uint8_t Up = 38;
constexpr uint8_t Right = 39;
constexpr uint8_t Down = 40;
constexpr uint8_t PrintScreen = 44;
constexpr uint8_t Insert = 45;
constexpr uint8_t Delete = 46;
constexpr uint8_t Help = 47;
constexpr uint8_t Digit0 = 48;
constexpr uint8_t LetterA = 65;
constexpr uint8_t LeftSystem = 91;
constexpr uint8_t RightSystem = 92;
constexpr uint8_t Menu = 93;
constexpr uint8_t Numpad0 = 96;
constexpr uint8_t NumpadMultiply = 106;
constexpr uint8_t NumpadAdd = 107;
constexpr uint8_t NumpadSubtract = 109;
constexpr uint8_t NumpadDecimal = 110;
constexpr uint8_t NumpadDivide = 111;
constexpr uint8_t F1 = 112;
constexpr uint8_t NumLock = 144;
constexpr uint8_t ScrollLock = 145;
constexpr uint8_t LeftShift = 160;
constexpr uint8_t RightShift = 161;
constexpr uint8_t LeftControl = 162;
constexpr uint8_t RightControl = 163;
constexpr uint8_t LeftAlt = 164;
constexpr uint8_t RightAlt = 165;
constexpr uint8_t Semicolon = 186;
constexpr uint8_t Equals = 187;
constexpr uint8_t Comma = 188;
constexpr uint8_t Minus = 189;
constexpr uint8_t Period = 190;
constexpr uint8_t Slash = 191;
constexpr uint8_t Grave = 192;
constexpr uint8_t LeftBracket = 219;
constexpr uint8_t Backslash = 220;
constexpr uint8_t RightBracket = 221;
constexpr uint8_t Apostrophe = 222;
constexpr uint8_t ExtraBackslash = 226;  // the key beside left Shift on many non-US keyboards

// The state bits of a key in the keyboard state.
constexpr uint8_t kDownBit = 0x80;
constexpr uint8_t kToggledBit = 0x01;

}  // namespace desktop::vk
