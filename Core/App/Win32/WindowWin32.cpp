/*
 * Creates the desktop window and translates its messages into input events, activation changes and
 * a staged close. Update takes one message at a time, and dispatching it leads back to OnMessage,
 * which updates the flags or calls the input object. Closing takes several steps: Finish raises
 * mCloseRequested, the next Update destroys the window, and the Destroy message marks the task
 * finished. Create must succeed before the mode or size is changed, because those methods use the
 * handle directly.
 */
#include "Core/App/Win32/WindowWin32.h"

#include "Core/App/CriticalSection.h"
#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Render/RenderInitParam.h"
#include "Platform/Desktop/Cursor.h"
#include "Platform/Desktop/MessageQueue.h"
#include "Platform/Desktop/Monitors.h"
#include "Platform/Desktop/VirtualKeys.h"
#include "Platform/Desktop/Window.h"
#include "Platform/Gpu/GlDevice.h"

namespace app {

namespace {

math::Point2 PointOf(const desktop::Message& message) {
    return {static_cast<float>(message.x), static_cast<float>(message.y)};
}

math::Rect RectOf(const desktop::Rectangle& rectangle) {
    return {rectangle.x, rectangle.y, rectangle.width, rectangle.height};
}

}  // namespace

WindowWin32::WindowWin32(input::InputWin32* input, bool withLock)
    : base::Task(/*autoDelete=*/false, /*autoFinish=*/false, /*keepsParentAlive=*/true, withLock), mInput(input) {}

WindowWin32::~WindowWin32() = default;

QVResultEnum WindowWin32::Create(const render::RenderInitParam& layout, const base::WString& title) {
    mTitle = title;
    mX = layout.mWindowX;
    mY = layout.mWindowY;
    StoreSizes(layout);
    mWindowed = layout.mWindowed;

    desktop::WindowOptions options;
    options.title = base::ToNarrowString(title, base::ENCODING_UTF8);
    options.x = mX;
    options.y = mY;
    options.width = mClientWidth;
    options.height = mClientHeight;
    options.fullScreen = !mWindowed;
    options.nativeFlags = gpu::GlDevice::WindowFlags();
    std::string error;
    {
        // The inner scope releases the lock before OnCreated runs, so an override does not hold
        // it.
        CriticalSectionGuard guard(&WindowCreationLock());
        mHandle = desktop::Window::Create(options, this, &error);
    }
    if (mHandle == nullptr) {
        QV_LOG(u"Cannot create the window: %s\n", error);
        return QV_FAIL;
    }
    // Set before OnCreated so that an override already sees IsCreated as true. After a failed
    // creation it stays false, and Finish then ends the task directly.
    mCreated = true;
    UpdateCursor();
    OnCreated();
    return QV_OK;
}

QVResultEnum WindowWin32::Update(float) {
    if (!mCreated || (mFinished && HasNoChildren())) {
        return QV_OK;
    }
    // mDestroyed changes only in OnMessage, when the Destroy message arrives. It is tested again
    // below so that no message is requested for a window already reported as gone.
    if (mCloseRequested && !mDestroyed) {
        mHandle->Destroy();
    }
    desktop::Message message;
    if (!mDestroyed && desktop::PeekMessage(mHandle->GetId(), &message)) {
        desktop::DispatchMessage(message);
    }
    return QV_OK;
}

void WindowWin32::Finish() {
    mCloseRequested = true;
    if (!mCreated) {
        base::Task::Finish();  // no window to destroy: the task would otherwise never end
    }
}

// Adds the frame to the client size: 800 by 600 with borders of 8 left, right and bottom and 31 on
// top gives 816 by 639. The unsigned casts expect frame sums that are not negative.
WindowWin32::Size WindowWin32::AdjustSize(Size client) const {
    if (mHandle == nullptr) {
        return client;  // the decoration is known only once the desktop has put it around a window
    }
    const desktop::FrameSize frame = mHandle->GetFrameSize();
    return {client.width + static_cast<uint32_t>(frame.left + frame.right),
            client.height + static_cast<uint32_t>(frame.top + frame.bottom)};
}

void WindowWin32::SwitchWindowMode(const render::RenderInitParam& layout, bool windowed) {
    // Both the mode and the outer size must match to skip the switch; a new size in the same mode
    // still goes through.
    if (windowed == mWindowed && layout.mWindowWidth == mWidth && layout.mWindowHeight == mHeight) {
        return;
    }
    // Changed before the window is touched, so that Move messages caused by going full screen fail
    // the test in OnMessage and leave mX and mY at the last windowed position, which the way back
    // restores.
    mWindowed = windowed;
    StoreSizes(layout);
    mHandle->Hide();
    if (windowed) {
        mHandle->SetFullScreen(false);
        mHandle->SetSize(mClientWidth, mClientHeight);
        mHandle->SetPosition(mX, mY);
    } else {
        mHandle->SetFullScreen(true);
    }
    mHandle->Show();
    mHandle->Raise();
}

void WindowWin32::SetWindowedSize(const render::RenderInitParam& layout) {
    StoreSizes(layout);
    mHandle->SetSize(mClientWidth, mClientHeight);
    mHandle->SetPosition(mX, mY);
}

void WindowWin32::EnumerateMonitors(std::vector<MonitorInfo>* monitors) const {
    monitors->clear();
    for (const desktop::Monitor& monitor : desktop::EnumerateMonitors()) {
        monitors->push_back({RectOf(monitor.bounds), RectOf(monitor.workArea), monitor.primary});
    }
}

// The layout's mWindowWidth and mWindowHeight are the outer size reported by the getters; its
// mWidth and mHeight are the client size given to the desktop window. Mixing them up would make
// the window wrong by the width of its frame.
void WindowWin32::StoreSizes(const render::RenderInitParam& layout) {
    mWidth = layout.mWindowWidth;
    mHeight = layout.mWindowHeight;
    mClientWidth = layout.mWidth;
    mClientHeight = layout.mHeight;
}

void WindowWin32::OnMessage(const desktop::Message& message) {
    switch (message.kind) {
        case desktop::MessageKind::Destroy:
            mDestroyed = true;
            mFinished = true;
            break;
        case desktop::MessageKind::Close:
            // A refusal from CanClose drops the request, and the window stays open.
            if (CanClose()) {
                FinishAll();
            }
            break;
        case desktop::MessageKind::Move:
            // Only a normally shown window in windowed mode updates the remembered position, since
            // SwitchWindowMode and SetWindowedSize put the window back there.
            if (mWindowed && mHandle->IsShownNormally()) {
                mX = message.x;
                mY = message.y;
            }
            break;
        case desktop::MessageKind::Size:
            // Only the minimized flag is taken; the stored sizes come from the layout, not from
            // this message.
            mMinimized = message.minimized;
            EvaluateActivation();
            break;
        case desktop::MessageKind::Activate:
            mAppActive = message.active;
            EvaluateActivation();
            break;
        case desktop::MessageKind::KeyDown:
            OnKeyDownMessage(message);
            break;
        case desktop::MessageKind::KeyUp:
            OnKeyUpMessage(message);
            break;
        case desktop::MessageKind::Char:
            mInput->OnChar(message.character);
            break;
        case desktop::MessageKind::MouseMove:
            mMouseInside = true;
            UpdateCursor();
            mInput->OnMouseMove(PointOf(message));
            break;
        case desktop::MessageKind::MouseDown:
            mInput->OnMouseDown(PointOf(message), message.button);
            break;
        case desktop::MessageKind::MouseUp:
            mInput->OnMouseUp(PointOf(message), message.button);
            break;
        case desktop::MessageKind::MouseDoubleClick:
            mInput->OnMouseDoubleClick(PointOf(message), message.button);
            break;
        case desktop::MessageKind::MouseWheel:
            mInput->OnMouseWheel(PointOf(message), message.wheelDelta);
            break;
        case desktop::MessageKind::MouseLeave:
            OnMouseLeaveMessage(PointOf(message));
            break;
    }
}

void WindowWin32::OnKeyDownMessage(const desktop::Message& message) {
    if (message.key == desktop::vk::Alt) {
        mAltDown = true;
    } else if (message.key == desktop::vk::Return && mAltDown && IsAltDown()) {
        // The shortcut is only recorded here, and this Return is kept from the input. Clearing
        // mAltDown means another Alt key-down message is needed before the next switch, so a
        // repeating Return does not ask again.
        mSwitchRequested = true;
        mAltDown = false;
        return;
    }
    mInput->OnKeyDown(message.key);
}

// The keyboard as of the messages taken: an Alt whose release went to another window is not down here.
bool WindowWin32::IsAltDown() {
    return (desktop::GetKeyboardState()[desktop::vk::Alt] & desktop::vk::kDownBit) != 0;
}

void WindowWin32::OnKeyUpMessage(const desktop::Message& message) {
    if (message.key == desktop::vk::Alt) {
        mAltDown = false;
    }
    mInput->OnKeyUp(message.key);
}

// The pointer has just left the client area: one last move there, then the leave.
void WindowWin32::OnMouseLeaveMessage(const math::Point2& point) {
    // Without a move since the last leave there is nothing to report, so a repeated leave is
    // dropped.
    if (!mMouseInside) {
        return;
    }
    mMouseInside = false;
    mInput->OnMouseMove(point);
    mInput->OnMouseLeave(point);
    UpdateCursor();
}

void WindowWin32::EvaluateActivation() {
    // Active needs both the focus and a window that is not minimized. If minimizing sends Size and
    // then Activate, the first message makes this false and the second finds no change, so
    // OnDeactivate runs once.
    const bool active = mAppActive && !mMinimized;
    if (active == mActive) {
        return;
    }
    mActive = active;
    if (active) {
        OnActivate();
        return;
    }
    // An Alt released while another window had the keyboard never reaches this one.
    mAltDown = false;
    OnDeactivate();
    desktop::ReleaseMouseCapture();
}

// The game draws its own pointer unless the arrow is forced, or the pointer is outside a window.
void WindowWin32::UpdateCursor() {
    // With mForceCursor off, a pointer outside a windowed window shows the arrow, while one
    // inside, or any pointer in full screen, hides it.
    desktop::ShowCursor(mForceCursor || (!mMouseInside && mWindowed));
}

}  // namespace app
