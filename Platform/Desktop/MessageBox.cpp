/*
 * Shows an SDL error box, or writes caption and text as one line to the debug output when SDL
 * reports failure.
 */
#include "Platform/Desktop/MessageBox.h"

#include "Platform/Desktop/DebugOutput.h"

#include <SDL.h>

namespace desktop {

void ShowErrorMessageBox(const std::string& caption, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) != 0) {
        WriteDebugOutput(caption + ": " + text + "\n");
    }
}

}  // namespace desktop
