#include "Platform/Gpu/GlContext.h"

#include <SDL.h>

namespace gpu {

std::shared_ptr<GlContext> GlContext::Create(SDL_Window* window, std::string* error) {
    // One more hold on the driver, never released: SDL would unload it with the last window, and the
    // driver's one-time allocations would then be left without their owner until the process ends.
    static const bool driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverHeld;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        *error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    return std::shared_ptr<GlContext>(new GlContext(window, context));
}

GlContext::~GlContext() {
    Destroy();
}

bool GlContext::MakeCurrent() {
    if (mContext == nullptr) {
        return false;
    }
    return SDL_GL_GetCurrentContext() == mContext || SDL_GL_MakeCurrent(mWindow, mContext) == 0;
}

void GlContext::Destroy() {
    if (mContext != nullptr) {
        SDL_GL_DeleteContext(mContext);
        mContext = nullptr;
    }
}

}  // namespace gpu
