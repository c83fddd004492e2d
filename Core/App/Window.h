#pragma once

#include "Core/App/Win32/WindowWin32.h"

namespace app {

// The application's window; the game's window class derives from it.
class Window : public WindowWin32 {
public:
    using WindowWin32::WindowWin32;
};

}  // namespace app
