#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace gpu {

// An OpenGL 3.3 core context on an SDL window, shared by a device and the objects it made. The device
// destroys it when it goes; objects released later find it gone and skip their GL calls (the context took
// their names with it).
class GlContext {
public:
    // Creates the context on the window and makes it current; null with the reason on failure.
    static std::shared_ptr<GlContext> Create(SDL_Window* window, std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // False once destroyed.
    bool MakeCurrent();
    void Destroy();

private:
    GlContext(SDL_Window* window, void* context) : mWindow(window), mContext(context) {}

    SDL_Window* mWindow;
    void* mContext;  // SDL_GLContext
};

}  // namespace gpu
