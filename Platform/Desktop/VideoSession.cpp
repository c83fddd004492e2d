/*
 * Ties one reference to SDL's counted video subsystem to the object's lifetime; a failed start
 * releases nothing.
 */
#include "Platform/Desktop/VideoSession.h"

#include <SDL.h>

namespace desktop {

VideoSession::VideoSession() {
    mOpen = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!mOpen) {
        mError = SDL_GetError();
    }
}

VideoSession::~VideoSession() {
    if (mOpen) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

}  // namespace desktop
