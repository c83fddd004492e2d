/*
 * Wraps SDL windows and keeps a list of the live ones, through which Find and All reach them by id
 * or in turn. Create adds a window to the list once SDL has made it. Destroy tells the handler,
 * hides the window and takes it off the list, while the SDL window itself lasts until the
 * destructor. The list does not own its entries.
 */
#include "Platform/Desktop/Window.h"

#include "Platform/Desktop/MessageQueue.h"

#include <SDL.h>

#include <algorithm>

namespace desktop {

namespace {

std::vector<Window*>& LiveWindows() {
    static std::vector<Window*> windows;
    return windows;
}

void Unregister(Window* window) {
    std::vector<Window*>& windows = LiveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, MessageHandler* handler, std::string* error) {
    // Owned from the start, so the early returns below clean up; the destructor does nothing while
    // mNative is null.
    std::unique_ptr<Window> window(new Window(handler));
    if (!window->mVideo.IsOpen()) {
        *error = "no display: " + window->mVideo.GetError();
        return nullptr;
    }
    uint32_t flags = options.nativeFlags;
    if (options.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->mNative = SDL_CreateWindow(options.title.c_str(), options.x, options.y, static_cast<int>(options.width),
                                       static_cast<int>(options.height), flags);
    if (window->mNative == nullptr) {
        *error = SDL_GetError();
        return nullptr;
    }
    window->mId = SDL_GetWindowID(window->mNative);
    LiveWindows().push_back(window.get());
    return window;
}

Window* Window::Find(uint32_t id) {
    for (Window* window : LiveWindows()) {
        if (window->mId == id) {
            return window;
        }
    }
    return nullptr;
}

const std::vector<Window*>& Window::All() {
    return LiveWindows();
}

Window::~Window() {
    if (mNative == nullptr) {
        return;
    }
    // Unlisted and drained of messages before SDL frees the window, so no lookup or pending
    // message refers to it. Harmless to repeat after Destroy. The video session, a member, closes
    // after this body.
    Unregister(this);
    DiscardMessages(mId);
    SDL_DestroyWindow(mNative);
}

void Window::Destroy() {
    if (mDestroyed) {
        return;
    }
    Message message;
    message.kind = MessageKind::Destroy;
    message.window = mId;
    if (mHandler != nullptr) {
        // Called directly rather than queued, while the window is still listed and Find can return
        // it.
        mHandler->OnMessage(message);
    }
    mDestroyed = true;
    SDL_HideWindow(mNative);
    Unregister(this);
    DiscardMessages(mId);
}

void Window::Show() {
    SDL_ShowWindow(mNative);
}

void Window::Hide() {
    SDL_HideWindow(mNative);
}

void Window::Raise() {
    SDL_RaiseWindow(mNative);
}

void Window::Restore() {
    // Restoring alone undoes minimizing but does not show a hidden window, so both calls are
    // needed.
    SDL_ShowWindow(mNative);
    SDL_RestoreWindow(mNative);
}

void Window::SetFullScreen(bool fullScreen) {
    SDL_SetWindowFullscreen(mNative, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetPosition(int32_t x, int32_t y) {
    SDL_SetWindowPosition(mNative, x, y);
}

void Window::SetSize(uint32_t width, uint32_t height) {
    SDL_SetWindowSize(mNative, static_cast<int>(width), static_cast<int>(height));
}

bool Window::IsShownNormally() const {
    // SDL's desktop full-screen flag contains the plain full-screen bit, so this covers both
    // modes. A hidden window can also pass, as visibility is not tested.
    return (SDL_GetWindowFlags(mNative) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) == 0;
}

FrameSize Window::GetFrameSize() const {
    FrameSize frame;
    if (SDL_GetWindowBordersSize(mNative, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
        return {};
    }
    return frame;
}

}  // namespace desktop
