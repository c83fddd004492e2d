#pragma once

#include <array>

namespace input {

constexpr int kKeyCodeCount = 324;
constexpr int kVirtualKeyCount = 256;

// The virtual key of every engine key code; 0 for a code without one.
std::array<int, kKeyCodeCount> VirtualKeysOfKeyCodes();

// The reverse: the engine key code of every virtual key. Where codes share a virtual key the highest code
// wins; a virtual key that no code names gives 0.
std::array<int, kVirtualKeyCount> KeyCodesOfVirtualKeys(const std::array<int, kKeyCodeCount>& virtualKeys);

}  // namespace input
