#include "support/GlDriver.h"

#include <SDL.h>

namespace test {

void KeepGlDriverLoaded() {
    static const bool loaded = [] {
        // Never destroyed: it holds the driver for the rest of the process.
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 &&
               SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN) != nullptr;
    }();
    (void)loaded;
}

}  // namespace test
