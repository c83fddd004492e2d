#pragma once

#include "Core/App/Application.h"
#include "Core/App/MonitorInfo.h"
#include "Core/Base/DeferredDeleteManager.h"
#include "Core/Input/CoordConverter.h"
#include "Core/Input/InputListener.h"
#include "Core/Math/RectF.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderInitParam.h"
#include "Framework/ScreenLayout.h"

#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace base {
class ImageInfo;
}

namespace file {
class ImageContainer;
}

namespace input {
class InputWin32;
}

namespace layer {
class ImageLayer;
}

namespace render {
class Graphics;
class Render;
class RenderTarget;
}  // namespace render

namespace widget {
class BaseBoard;
class FrameManager;
}  // namespace widget

namespace framework {

class GameWindow;

// The engine's application for games: sets up the data root, the user-data folder and the log, creates the
// input, the window, the renderer and the frame manager, fits the design space to the screen, and then draws
// one frame per pass of its window. It owns the switch between full screen and a window.
class GameApplication : public app::Application,
                        public input::InputListener,
                        public input::CoordConverter,
                        public base::DeferredDeleteManager {
public:
    GameApplication();
    ~GameApplication() override;

    QVResultEnum Init() override;
    // One frame, run by the window's task: device gate, input, the game's update, the frame manager, drawing,
    // bars, present and replay. The sound system's syncs (music fades and track ends) are delivered first,
    // so the music moves on while nothing is drawn too.
    virtual QVResultEnum UpdateFrame(float dt);
    virtual QVResultEnum SwitchScreenMode();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

    // Replaces the root frame (the frame manager deletes the old one); the new one spans the root rectangle.
    QVResultEnum SetRootFrame(widget::BaseBoard* frame);
    // The image of that name, optionally a layer of a layered document; empty when it cannot be loaded.
    render::Image LoadImage(const base::WString& name, file::ImageContainer* container);
    // A layer showing the image; placed at the image's position when asked.
    QVResultEnum CreateImageLayer(const base::WString& name, file::ImageContainer* container,
                                  layer::ImageLayer** out, bool place, base::ImageInfo* info);
    // A window whose client is the widest design size does not fit the primary monitor's work area.
    bool IsWindowTooLarge() const;

    math::Point2 ToDesign(const math::Point2& point) const override;
    math::Point2 Rotate(const math::Point2& point, int orientation) const override;

    // To the frame manager; the pointer leaving the window means nothing to it.
    QVResultEnum OnMouseDown(const math::Point2& point, int button) override;
    QVResultEnum OnMouseUp(const math::Point2& point, int button) override;
    QVResultEnum OnMouseDoubleClick(const math::Point2& point, int button) override;
    QVResultEnum OnMouseMove(const math::Point2& point) override;
    QVResultEnum OnMouseDrag(const math::Point2& point) override;
    QVResultEnum OnMouseWheel(const math::Point2& point, int delta) override;
    QVResultEnum OnMouseLeave(const math::Point2& point) override;
    QVResultEnum OnKeyDown(int key) override;
    QVResultEnum OnKeyUp(int key) override;
    QVResultEnum OnChar(char16_t character) override;
    QVResultEnum OnTouchBegin(const std::vector<math::Point2>& touches) override;
    QVResultEnum OnTouchMove(const std::vector<math::Point2>& touches) override;
    QVResultEnum OnTouchEnd(const std::vector<math::Point2>& touches) override;

    // The layout for a window (when it fits) or the whole monitor; also sets the conversion and the bars.
    void ComputeScreenLayout(bool windowed, render::RenderInitParam& param);

    const base::WString& GetCaption() const { return mCaption; }
    bool IsWindowed() const { return mWindowed; }
    // Started with "--pack": the game itself is not set up.
    bool IsPackMode() const { return mPackMode; }
    const tinyxml2::XMLDocument& GetConfig() const { return mConfig; }
    const ScreenLayout& GetScreenLayout() const { return mScreen; }
    const math::RectF& GetRootRect() const { return mRootRect; }
    GameWindow* GetWindow() const { return mWindow.get(); }
    // The renderer, which images are loaded with too; virtual so that a caller without a window can load on one
    // of its own.
    virtual render::Render* GetRender() const { return mRender.get(); }
    widget::FrameManager* GetFrameManager() const { return mFrameManager.get(); }
    input::InputWin32* GetInput() const { return mInput.get(); }
    render::RenderTarget* GetTarget() const { return mTarget.get(); }

protected:
    // The game's share of start-up: before the window exists, and last.
    virtual QVResultEnum PreInit() { return QV_OK; }
    virtual QVResultEnum InitGame() = 0;
    virtual QVResultEnum UpdateGame(float dt) = 0;
    virtual QVResultEnum DrawScreenBars(render::Graphics* graphics);
    // The renderer for the window; tests give one over another device.
    virtual std::unique_ptr<render::Render> CreateRender();
    // The desktop's monitors; tests give other screens.
    virtual void EnumerateMonitors(std::vector<app::MonitorInfo>* monitors);

    base::WString mCompany;
    base::WString mProduct;
    base::WString mCaption;
    uint32_t mDesignWidth = 0;
    uint32_t mDesignHeight = 0;
    uint32_t mMaxDesignWidth = 0;
    bool mWindowed = true;
    tinyxml2::XMLDocument mConfig;

private:
    QVResultEnum SetDataRoot();
    QVResultEnum CreateScreen();
    QVResultEnum CreateRenderTarget(const render::RenderInitParam& param);
    QVResultEnum StartPackTool();
    QVResultEnum ReadConfig();
    QVResultEnum DrawFrame();
    ScreenLayoutInput LayoutInput() const;
    bool CanDraw() const;
    template <class... Args, class... Values>
    QVResultEnum Forward(QVResultEnum (widget::FrameManager::*event)(Args...), Values&&... values);

    // Declared in the order they may be deleted: nothing below points into what is above it.
    std::unique_ptr<input::InputWin32> mInput;
    std::unique_ptr<GameWindow> mWindow;
    std::unique_ptr<render::Render> mRender;
    std::unique_ptr<widget::FrameManager> mFrameManager;
    std::unique_ptr<render::RenderTarget> mTarget;
    std::vector<app::MonitorInfo> mMonitors;
    ScreenLayout mScreen;
    math::RectF mRootRect;
    bool mSideBarsAllowed = true;
    bool mPackMode = false;
    widget::BaseBoard* mRootFrame = nullptr;  // the frame manager owns it
};

}  // namespace framework
