#pragma once

#include "Core/App/MonitorInfo.h"
#include "Core/Base/Result.h"
#include "Core/Base/Task.h"
#include "Core/Base/WideString.h"
#include "Core/Math/Point2.h"
#include "Platform/Desktop/VideoSession.h"
#include "Platform/Desktop/WindowMessage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace desktop {
class Window;
}

namespace input {
class InputWin32;
}

namespace render {
struct RenderInitParam;
}

namespace app {

// The application's window on the desktop, and a task of the update tree: each update takes one of its
// messages and turns it into input events, activation changes or the close of the window.
class WindowWin32 : public base::Task, private desktop::MessageHandler {
public:
    static constexpr char16_t kClassName[] = u"ApplicationWindow";

    struct Size {
        uint32_t width = 0;
        uint32_t height = 0;
    };

    // The input receives the window's mouse and key events; it outlives the window.
    WindowWin32(input::InputWin32* input, bool withLock);
    ~WindowWin32() override;

    // Makes and shows the window with the layout's position, sizes and mode. Fails when the desktop cannot
    // make it (no display).
    QVResultEnum Create(const render::RenderInitParam& layout, const base::WString& title);
    QVResultEnum Update(float dt) override;
    // A close request: the next update destroys the window.
    void Finish() override;

    // The outer size of a window in the windowed style around a client of the given size.
    Size AdjustSize(Size client) const;
    void SwitchWindowMode(const render::RenderInitParam& layout, bool windowed);
    void SetWindowedSize(const render::RenderInitParam& layout);
    // The desktop's monitors, the primary one first.
    void EnumerateMonitors(std::vector<MonitorInfo>* monitors) const;

    // Null until the window is created.
    desktop::Window* GetHandle() const { return mHandle.get(); }
    const base::WString& GetTitle() const { return mTitle; }
    bool IsCreated() const { return mCreated; }
    bool IsDestroyed() const { return mDestroyed; }
    bool IsActive() const { return mActive; }
    bool IsWindowed() const { return mWindowed; }

    virtual bool CanClose() { return true; }
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnCreated() {}
    // The outer size.
    virtual uint32_t GetWidth() const { return mWidth; }
    virtual uint32_t GetHeight() const { return mHeight; }

protected:
    bool mSwitchRequested = false;  // Alt+Enter was pressed

private:
    void OnMessage(const desktop::Message& message) override;
    void OnKeyDownMessage(const desktop::Message& message);
    void OnKeyUpMessage(const desktop::Message& message);
    static bool IsAltDown();
    void OnMouseLeaveMessage(const math::Point2& point);
    void EvaluateActivation();
    void UpdateCursor();
    void StoreSizes(const render::RenderInitParam& layout);

    desktop::VideoSession mVideo;  // open from the start, so that the monitors can be read before the window
    std::unique_ptr<desktop::Window> mHandle;
    input::InputWin32* mInput;
    base::WString mTitle;
    bool mCreated = false;
    bool mAppActive = true;
    bool mMinimized = false;
    bool mActive = true;
    bool mWindowed = true;
    int32_t mX = 0;
    int32_t mY = 0;
    uint32_t mWidth = 800;
    uint32_t mHeight = 600;
    uint32_t mClientWidth = 800;
    uint32_t mClientHeight = 600;
    bool mCloseRequested = false;
    bool mDestroyed = false;
    bool mAltDown = false;
    bool mForceCursor = true;
    bool mMouseInside = false;
};

}  // namespace app
