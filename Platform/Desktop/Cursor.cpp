/*
 * Passes cursor visibility and the end of mouse capture to SDL.
 */
#include "Platform/Desktop/Cursor.h"

#include <SDL.h>

namespace desktop {

void ShowCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void ReleaseMouseCapture() {
    SDL_CaptureMouse(SDL_FALSE);
}

}  // namespace desktop
