#pragma once

#include "Platform/Desktop/VideoSession.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace desktop {

class MessageHandler;

struct WindowOptions {
    std::string title;  // UTF-8
    int32_t x = 0;
    int32_t y = 0;
    uint32_t width = 0;  // client size
    uint32_t height = 0;
    bool fullScreen = false;  // full screen in the desktop's own display mode
    uint32_t nativeFlags = 0;  // further SDL window flags, e.g. those a graphics device needs
};

// The decoration the window manager puts around the client area, in pixels.
struct FrameSize {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
};

// A top-level window of the desktop. Its messages reach its handler through the message queue.
class Window {
public:
    // Null with the reason when the window cannot be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options, MessageHandler* handler, std::string* error);
    // The window of this process with the id, or null when there is none or it was destroyed.
    static Window* Find(uint32_t id);
    // The windows of this process that are not destroyed, oldest first.
    static const std::vector<Window*>& All();

    // Closes the native window; the handler is not told.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    uint32_t GetId() const { return mId; }
    SDL_Window* GetNative() const { return mNative; }
    MessageHandler* GetHandler() const { return mHandler; }

    // Sends Destroy to the handler, hides the window and drops its pending messages; no message reaches it
    // afterwards. The native window stays until the object goes, so that a device made on it can go first.
    void Destroy();
    bool IsDestroyed() const { return mDestroyed; }

    void Show();
    void Hide();
    // Brings the window to the front with the keyboard focus.
    void Raise();
    // Shows a minimised or hidden window again.
    void Restore();
    void SetFullScreen(bool fullScreen);
    void SetPosition(int32_t x, int32_t y);
    void SetSize(uint32_t width, uint32_t height);

    // Neither minimised, maximised nor full screen.
    bool IsShownNormally() const;
    // Zero when the window manager does not tell (no decoration, or not yet known).
    FrameSize GetFrameSize() const;

private:
    explicit Window(MessageHandler* handler) : mHandler(handler) {}

    VideoSession mVideo;
    SDL_Window* mNative = nullptr;
    uint32_t mId = 0;
    MessageHandler* mHandler;
    bool mDestroyed = false;
};

}  // namespace desktop
