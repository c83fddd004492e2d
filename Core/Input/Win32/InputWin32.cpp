/*
 * Tracks keys and mouse buttons and passes input on to one listener. Key states come from a
 * keyboard snapshot compared with the previous state, while button states come from the mouse
 * messages themselves. Positions go through the converter on the way out, virtual keys through the
 * key code table. A key-down runs an update of its own, so every key's state can advance more than
 * once a frame.
 */
#include "Core/Input/Win32/InputWin32.h"

#include "Core/Base/Log.h"
#include "Platform/Desktop/MessageQueue.h"
#include "Platform/Desktop/VirtualKeys.h"

namespace input {

namespace {

constexpr int kRightButton = 3;

struct ModifierKey {
    uint8_t virtualKey;
    uint32_t bit;
};

constexpr ModifierKey kModifierKeys[] = {
    {desktop::vk::LeftShift, MODIFIER_LEFT_SHIFT},     {desktop::vk::RightShift, MODIFIER_RIGHT_SHIFT},
    {desktop::vk::LeftControl, MODIFIER_LEFT_CONTROL}, {desktop::vk::RightControl, MODIFIER_RIGHT_CONTROL},
    {desktop::vk::LeftAlt, MODIFIER_LEFT_ALT},         {desktop::vk::RightAlt, MODIFIER_RIGHT_ALT},
};

// A key that goes up while still KEY_PRESSED falls straight to KEY_UP; only a held key passes
// through KEY_RELEASED.
int32_t NextKeyState(int32_t state, bool down) {
    if (!down) {
        return state == KEY_HELD ? KEY_RELEASED : KEY_UP;
    }
    return state == KEY_PRESSED || state == KEY_HELD ? KEY_HELD : KEY_PRESSED;
}

}  // namespace

InputWin32::InputWin32(InputListener* listener, CoordConverter* converter)
    : mListener(listener),
      mConverter(converter),
      mVirtualKeys(VirtualKeysOfKeyCodes()) {
    // Filled in the body because mKeyCodes is declared before mVirtualKeys: an initializer for it
    // would run before the table it reads is built.
    mKeyCodes = KeyCodesOfVirtualKeys(mVirtualKeys);
}

QVResultEnum InputWin32::Update() {
    mModifiers = 0;
    mKeyboard = desktop::GetKeyboardState();
    if (mButtons[kRightButton] != BUTTON_UP) {
        QV_LOG(u"\n");  // a developer's trace while the right button is held
    }
    for (int key = 0; key < kVirtualKeyCount; ++key) {
        mKeyState[key] = NextKeyState(mKeyState[key], (mKeyboard[key] & desktop::vk::kDownBit) != 0);
    }
    // Runs after the key loop, since it reads the new states. A modifier that has just gone down
    // is KEY_PRESSED and sets no bit until the next update.
    for (const ModifierKey& modifier : kModifierKeys) {
        if (mKeyState[modifier.virtualKey] == KEY_HELD) {
            mModifiers |= modifier.bit;
        }
    }
    return QV_OK;
}

QVResultEnum InputWin32::OnMouseDown(const math::Point2& point, int button) {
    mButtons[button] = BUTTON_DOWN;
    return mListener->OnMouseDown(ToDesign(point), button);
}

QVResultEnum InputWin32::OnMouseUp(const math::Point2& point, int button) {
    mButtons[button] = BUTTON_UP;
    return mListener->OnMouseUp(ToDesign(point), button);
}

QVResultEnum InputWin32::OnMouseDoubleClick(const math::Point2& point, int button) {
    mButtons[button] = BUTTON_DOUBLE_CLICKED;
    return mListener->OnMouseDoubleClick(ToDesign(point), button);
}

QVResultEnum InputWin32::OnMouseMove(const math::Point2& point) {
    // A double-clicked button counts as down too, so moves are drags until its button-up.
    if (IsAnyButtonDown()) {
        return mListener->OnMouseDrag(ToDesign(point));
    }
    return mListener->OnMouseMove(ToDesign(point));
}

QVResultEnum InputWin32::OnMouseWheel(const math::Point2& point, int delta) {
    return mListener->OnMouseWheel(ToDesign(point), delta);
}

QVResultEnum InputWin32::OnMouseLeave(const math::Point2& point) {
    return mListener->OnMouseLeave(ToDesign(point));
}

QVResultEnum InputWin32::OnKeyDown(int virtualKey) {
    // The update sees a key pressed since the frame's own update as pressed, however soon it was released.
    if (QVResultEnum result = Update(); result != QV_OK) {
        return result;
    }
    // For a repeat, the update above has already moved the key from pressed to held, so it stops
    // here.
    if (GetKeyState(virtualKey) != KEY_PRESSED) {
        return QV_OK;
    }
    return mListener->OnKeyDown(KeyCodeOf(virtualKey));
}

QVResultEnum InputWin32::OnKeyUp(int virtualKey) {
    return mListener->OnKeyUp(KeyCodeOf(virtualKey));
}

QVResultEnum InputWin32::OnChar(char16_t character) {
    return mListener->OnChar(character);
}

bool InputWin32::IsAnyButtonDown() const {
    for (size_t button = 0; button < mButtons.Size(); ++button) {
        if (mButtons[button] != BUTTON_UP) {
            return true;
        }
    }
    return false;
}

}  // namespace input
