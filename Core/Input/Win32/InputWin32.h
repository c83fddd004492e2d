#pragma once

#include "Core/Base/Array.h"
#include "Core/Base/Result.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"
#include "Core/Input/Win32/KeyTable.h"
#include "Core/Math/Point2.h"

#include <array>
#include <cstdint>

namespace input {

// States of a key for the frame.
enum : int32_t {
    KEY_UP = 0,
    KEY_PRESSED = 1,   // went down since the update before
    KEY_HELD = 2,      // down since an earlier update
    KEY_RELEASED = 3,  // went up after being held
};

// States of a mouse button.
enum : int32_t {
    BUTTON_UP = 0,
    BUTTON_DOWN = 1,
    BUTTON_DOUBLE_CLICKED = 4,
};

// Bits of the modifier set: keys held since an earlier update.
enum : uint32_t {
    MODIFIER_LEFT_SHIFT = 0x1,
    MODIFIER_RIGHT_SHIFT = 0x2,
    MODIFIER_LEFT_CONTROL = 0x40,
    MODIFIER_RIGHT_CONTROL = 0x80,
    MODIFIER_LEFT_ALT = 0x100,
    MODIFIER_RIGHT_ALT = 0x200,
};

// Turns the window's mouse and keyboard messages into events in design coordinates for one listener, and
// keeps the state of every key for the frame. Positions come in as client pixels, keys as virtual keys.
class InputWin32 {
public:
    // Neither is owned; both outlive the input.
    InputWin32(InputListener* listener, CoordConverter* converter);
    InputWin32(const InputWin32&) = delete;
    InputWin32& operator=(const InputWin32&) = delete;

    // Once per frame, and before every key-down.
    QVResultEnum Update();

    // Buttons 1 (left) to 3 (right); an index above 3 raises the standard out-of-range error.
    QVResultEnum OnMouseDown(const math::Point2& point, int button);
    QVResultEnum OnMouseUp(const math::Point2& point, int button);
    QVResultEnum OnMouseDoubleClick(const math::Point2& point, int button);
    QVResultEnum OnMouseMove(const math::Point2& point);
    QVResultEnum OnMouseWheel(const math::Point2& point, int delta);
    QVResultEnum OnMouseLeave(const math::Point2& point);
    // A held key's repeats give no further key-down.
    QVResultEnum OnKeyDown(int virtualKey);
    QVResultEnum OnKeyUp(int virtualKey);
    // The text a key gave.
    QVResultEnum OnChar(char16_t character);

    int32_t GetKeyState(int virtualKey) const { return mKeyState[virtualKey & 0xFF]; }
    int32_t GetButtonState(int button) const { return mButtons[button]; }
    uint32_t GetModifiers() const { return mModifiers; }
    int KeyCodeOf(int virtualKey) const { return mKeyCodes[virtualKey & 0xFF]; }

private:
    math::Point2 ToDesign(const math::Point2& point) const { return mConverter->ToDesign(point); }
    bool IsAnyButtonDown() const;

    InputListener* mListener;
    CoordConverter* mConverter;
    std::array<int32_t, kVirtualKeyCount> mKeyState{};
    std::array<uint8_t, kVirtualKeyCount> mKeyboard{};
    base::Array<int32_t, 4> mButtons;
    std::array<int, kVirtualKeyCount> mKeyCodes;
    std::array<int, kKeyCodeCount> mVirtualKeys;
    uint32_t mModifiers = 0;
};

}  // namespace input
