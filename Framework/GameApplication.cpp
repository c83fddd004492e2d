#include "Framework/GameApplication.h"

#include "Core/App/Win32/WindowWin32.h"
#include "Core/Base/Encoding.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/MakeDirectories.h"
#include "Core/File/FileManager.h"
#include "Core/File/ReadTextFile.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Gui/BaseBoard.h"
#include "Core/Gui/DialogEffectsManager.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "Framework/PackScreen.h"

namespace framework {

namespace {

constexpr math::Point4 kOpaqueBlack{0.f, 0.f, 0.f, 1.f};

}  // namespace

GameApplication::GameApplication() : app::Application(/*autoFinish=*/true, /*finishThreadsWhenIdle=*/false) {
    base::SingletoneBase::AddDependency(this, resource::ResourceManager::GetInstance());
}

// The members go in reverse order of declaration: the target, the frame manager with its frames, the
// renderer, the window and last the input, which the window hands its events to until it is gone.
GameApplication::~GameApplication() {
    DeleteAll();
}

QVResultEnum GameApplication::Init() {
    const base::WString userData = mUserFolder + mCompany + u"/" + mProduct + u"/";
    // A second start must not touch the running game's log or profiles: it hands over and ends quietly. The
    // claim's lock lives in the user-data folder too, so it holds without a runtime folder.
    base::MakeDirectories(userData);
    if (FindAnotherInstance(app::WindowWin32::kClassName, userData, userData)) {
        return QV_OK;
    }
    if (QVResultEnum result = SetDataRoot(); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = file::UserDataFileContainer::GetInstance()->SetRootPath(userData); result != QV_OK) {
        QV_LOG(u"Cannot create the user-data folder %s\n", userData);
        return result;
    }
    if (QVResultEnum result = InitLogFile(userData); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = InitPlatformHook(); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = PreInit(); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = CreateScreen(); result != QV_OK) {
        return result;
    }
    if (!mArguments.empty() && mArguments[0] == u"--pack") {
        return StartPackTool();
    }
    if (QVResultEnum result = ReadConfig(); result != QV_OK) {
        return result;
    }
    return InitGame();
}

// The input, the window, the renderer, the off-screen target and the frame manager, laid out for the
// requested mode.
QVResultEnum GameApplication::CreateScreen() {
    // Signed: the widest design extends left of the design's origin.
    mRootRect = {(static_cast<float>(mDesignWidth) - static_cast<float>(mMaxDesignWidth)) / 2.f, 0.f,
                 static_cast<float>(mMaxDesignWidth), static_cast<float>(mDesignHeight)};
    mInput = std::make_unique<input::InputWin32>(this, this);
    mWindow = std::make_unique<GameWindow>(mInput.get(), this);
    EnumerateMonitors(&mMonitors);
    mRender = CreateRender();

    render::RenderInitParam param;
    ComputeScreenLayout(mWindowed, param);
    if (QVResultEnum result = mWindow->Create(param, mCaption); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = mRender->InitRender(mWindow.get(), param); result != QV_OK) {
        mRenderInitFailed = true;
        return result;
    }
    if (QVResultEnum result = CreateRenderTarget(param); result != QV_OK) {
        return result;
    }
    AddTask(mWindow.get());
    mFrameManager = std::make_unique<widget::FrameManager>();
    return QV_OK;
}

// "--pack <argument>": the pack screen becomes the root and builds the packs; the game is not set up, so
// its hooks stay those of the base here.
QVResultEnum GameApplication::StartPackTool() {
    if (mArguments.size() != 2) {
        QV_LOG(u"Usage: --pack <argument>\n");
        return QV_FAIL;
    }
    mPackMode = true;
    if (QVResultEnum result = SetRootFrame(new gui::PackScreen(mArguments[1])); result != QV_OK) {
        return result;
    }
    // The tool's work is done once its screen is the root: the process ends without entering the loop.
    QV_LOG(u"Packs built\n");
    FinishAll();
    return QV_OK;
}

std::unique_ptr<render::Render> GameApplication::CreateRender() {
    return std::make_unique<render::RenderDX9>();
}

void GameApplication::EnumerateMonitors(std::vector<app::MonitorInfo>* monitors) {
    mWindow->EnumerateMonitors(monitors);
}

// "--data_path <folder>" as the only arguments makes the folder the data root; otherwise the executable's
// folder serves. A folder that cannot be entered leaves the current one.
QVResultEnum GameApplication::SetDataRoot() {
    base::WString root = mExecutableFolder;
    if (!mArguments.empty() && mArguments[0] == u"--data_path") {
        if (mArguments.size() != 2) {
            QV_LOG(u"Usage: --data_path <folder>\n");
            return QV_FAIL;
        }
        root = mArguments[1];
    }
    file::FileManager::GetInstance()->SetCurrentDirectory(root);
    return QV_OK;
}

// A missing or malformed configuration is not an error: the engine runs with its defaults. Broken dialog
// effects in a readable one are.
QVResultEnum GameApplication::ReadConfig() {
    const std::string text = file::ReadTextFile(u"data/game.xml");
    if (text.empty()) {
        return QV_OK;
    }
    if (mConfig.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        QV_LOG(u"data/game.xml: %s\n", std::string(mConfig.ErrorStr()));
        mConfig.Clear();
        return QV_OK;
    }
    const tinyxml2::XMLElement* game = mConfig.FirstChildElement("Game");
    const tinyxml2::XMLElement* effects = game != nullptr ? game->FirstChildElement("DialogEffects") : nullptr;
    return effects != nullptr ? widget::DialogEffectsManager::GetInstance()->Load(effects) : QV_OK;
}

ScreenLayoutInput GameApplication::LayoutInput() const {
    ScreenLayoutInput input;
    input.monitors = mMonitors;
    input.designWidth = mDesignWidth;
    input.designHeight = mDesignHeight;
    input.maxDesignWidth = mMaxDesignWidth;
    input.sideBarsAllowed = mSideBarsAllowed;
    input.outerSize = [this](uint32_t clientWidth, uint32_t clientHeight, uint32_t& width, uint32_t& height) {
        const app::WindowWin32::Size outer = mWindow->AdjustSize({clientWidth, clientHeight});
        width = outer.width;
        height = outer.height;
    };
    input.orthoProjection = [this](float width, float height, math::Matrix4& out) {
        mRender->MakeOrthoProjection(width, height, out);
    };
    return input;
}

void GameApplication::ComputeScreenLayout(bool windowed, render::RenderInitParam& param) {
    framework::ComputeScreenLayout(LayoutInput(), windowed, param, mScreen);
}

QVResultEnum GameApplication::CreateRenderTarget(const render::RenderInitParam& param) {
    if (!param.mUseTarget) {
        return QV_OK;
    }
    if (QVResultEnum result = mRender->CreateRenderTarget(param.mTargetWidth, param.mTargetHeight, mTarget,
                                                          /*orthographic=*/false);
        result != QV_OK) {
        return result;
    }
    mTarget->mProjection = param.mTargetProjection;
    mTarget->mScaleX = param.mTargetScaleX;
    mTarget->mScaleY = param.mTargetScaleY;
    mTarget->mOffsetX = param.mTargetOffsetX;
    mTarget->mOffsetY = param.mTargetOffsetY;
    return QV_OK;
}

// No frame without a window to show it: before start-up made one, and after the window was destroyed.
bool GameApplication::CanDraw() const {
    return mWindow != nullptr && mWindow->IsCreated() && !mWindow->IsDestroyed() && mRender != nullptr &&
           mFrameManager != nullptr;
}

QVResultEnum GameApplication::UpdateFrame(float dt) {
    // Only a sound system that exists has syncs; the pump must not start the audio device.
    if (SoundSystem::Exists()) {
        SoundSystem::GetInstance()->PumpSyncs();
    }
    if (!CanDraw() || !mRender->IsDeviceReady()) {
        return QV_OK;
    }
    if (QVResultEnum result = mInput->Update(); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = UpdateGame(dt); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = mFrameManager->Tick(dt); result != QV_OK) {
        return result;
    }
    DeleteAll();
    if (QVResultEnum result = mRender->BeginScene(); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = DrawFrame(); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = mRender->EndScene(); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = mRender->Present(); result != QV_OK) {
        return result;
    }
    return mRender->ReplayCommandBuffer();
}

// The frames straight onto the screen, or at design size into the target that is then enlarged onto it;
// the bars over both.
QVResultEnum GameApplication::DrawFrame() {
    render::Graphics screen(mRender.get());
    if (QVResultEnum result = screen.Clear(render::CLEAR_TARGET, kOpaqueBlack, 1.f, 0); result != QV_OK) {
        return result;
    }
    if (mTarget == nullptr) {
        if (QVResultEnum result = mFrameManager->Draw(&screen); result != QV_OK) {
            return result;
        }
    } else {
        {
            render::Graphics target(mTarget.get());
            if (QVResultEnum result = target.Clear(render::CLEAR_TARGET, kOpaqueBlack, 1.f, 0); result != QV_OK) {
                return result;
            }
            if (QVResultEnum result = mFrameManager->Draw(&target); result != QV_OK) {
                return result;
            }
        }
        math::Transform2D placement;
        placement.Scale(mScreen.mTargetScale.x, mScreen.mTargetScale.y);
        placement.Translate(mScreen.mTargetCenter.x, mScreen.mTargetCenter.y);
        auto draw = screen.DrawImage(*mTarget);
        draw->mHAlign = render::ALIGN_CENTER;
        draw->mVAlign = render::ALIGN_CENTER;
        draw.Transform(placement);  // drawn as the chain ends
    }
    if (mScreen.mHasBars) {
        return DrawScreenBars(&screen);
    }
    return QV_OK;
}

QVResultEnum GameApplication::DrawScreenBars(render::Graphics* graphics) {
    graphics->SetColor(kOpaqueBlack);
    graphics->FillRect(mScreen.mBar1);
    graphics->FillRect(mScreen.mBar2);
    return QV_OK;
}

QVResultEnum GameApplication::SwitchScreenMode() {
    const bool windowed = !mWindow->IsWindowed();
    render::RenderInitParam param;
    ComputeScreenLayout(windowed, param);
    if (param.mTooLarge) {
        return QV_OK;  // no window fits: full screen stays
    }
    mTarget.reset();
    QV_LOG(u"mRender->PrepareSwitchScreenMode()\n");
    if (QVResultEnum result = mRender->PrepareSwitchScreenMode(); result != QV_OK) {
        return result;
    }
    if (!windowed) {
        QV_LOG(u"SwitchWindowMode(false)\n");
        mWindow->SwitchWindowMode(param, false);
        QV_LOG(u"mRender->SwitchScreenMode()\n");
        if (QVResultEnum result = mRender->SwitchScreenMode(param); result != QV_OK) {
            return result;
        }
    } else {
        QV_LOG(u"mWindow->SetWindowedSize()\n");
        mWindow->SetWindowedSize(param);
        QV_LOG(u"mRender->SwitchScreenMode()\n");
        if (QVResultEnum result = mRender->SwitchScreenMode(param); result != QV_OK) {
            return result;
        }
        QV_LOG(u"SwitchWindowMode(true)\n");
        mWindow->SwitchWindowMode(param, true);
    }
    return CreateRenderTarget(param);
}

QVResultEnum GameApplication::SetRootFrame(widget::BaseBoard* frame) {
    if (mRootFrame != nullptr) {
        widget::BaseBoard* old = std::exchange(mRootFrame, nullptr);
        if (QVResultEnum result = mFrameManager->RemoveFrame(old, /*remove=*/true, /*deferred=*/false);
            result != QV_OK) {
            return result;
        }
    }
    mRootFrame = frame;
    frame->SetHitRect(mRootRect);
    if (QVResultEnum result = frame->Init(); result != QV_OK) {
        return result;
    }
    return mFrameManager->AddFrame(frame, /*overlay=*/false, /*activate=*/true, /*deferred=*/false);
}

render::Image GameApplication::LoadImage(const base::WString& name, file::ImageContainer* container) {
    render::Image image;
    render::Render* render = GetRender();
    if (render == nullptr || render->LoadTexture(name, container, image, nullptr) != QV_OK) {
        return {};
    }
    return image;
}

QVResultEnum GameApplication::CreateImageLayer(const base::WString& name, file::ImageContainer* container,
                                               layer::ImageLayer** out, bool place, base::ImageInfo* info) {
    render::Image image;
    base::ImageInfo loaded;
    render::Render* render = GetRender();
    if (render == nullptr) {
        return QV_FAIL;
    }
    if (QVResultEnum result = render->LoadTexture(name, container, image, &loaded); result != QV_OK) {
        return result;
    }
    auto* created = new layer::ImageLayer(new render::Image(std::move(image)), /*owned=*/true);
    if (place) {
        created->SetPosition(math::Point3(loaded.mRect.x, loaded.mRect.y, 0.f));
    }
    if (info != nullptr) {
        *info = loaded;
    }
    *out = created;
    return QV_OK;
}

bool GameApplication::IsWindowTooLarge() const {
    const app::MonitorInfo* monitor = ChooseMonitor(mMonitors);
    if (monitor == nullptr || mWindow == nullptr) {
        return false;  // nothing to measure against: the layout keeps a window as it is
    }
    const app::WindowWin32::Size outer = mWindow->AdjustSize({mMaxDesignWidth, mDesignHeight});
    return static_cast<int64_t>(outer.height) > monitor->workArea.h ||
           static_cast<int64_t>(outer.width) > monitor->workArea.w;
}

math::Point2 GameApplication::ToDesign(const math::Point2& point) const {
    return framework::ToDesign(mScreen, point);
}

math::Point2 GameApplication::Rotate(const math::Point2& point, int orientation) const {
    const float width = mWindow != nullptr ? static_cast<float>(mWindow->GetWidth()) : 0.f;
    const float height = mWindow != nullptr ? static_cast<float>(mWindow->GetHeight()) : 0.f;
    switch (orientation) {
        case 1:
            return {width - point.y, point.x};
        case 3:
            return {point.y, height - point.x};
        default:
            return point;
    }
}

// Events reach the frames only while the frame manager exists: none before start-up made it, none while the
// application is torn down.
template <class... Args, class... Values>
QVResultEnum GameApplication::Forward(QVResultEnum (widget::FrameManager::*event)(Args...), Values&&... values) {
    if (mFrameManager == nullptr) {
        return QV_OK;
    }
    return (mFrameManager.get()->*event)(std::forward<Values>(values)...);
}

QVResultEnum GameApplication::OnMouseDown(const math::Point2& point, int button) {
    return Forward(&widget::FrameManager::OnMouseDown, point, button);
}

QVResultEnum GameApplication::OnMouseUp(const math::Point2& point, int button) {
    return Forward(&widget::FrameManager::OnMouseUp, point, button);
}

QVResultEnum GameApplication::OnMouseDoubleClick(const math::Point2& point, int button) {
    return Forward(&widget::FrameManager::OnMouseDoubleClick, point, button);
}

QVResultEnum GameApplication::OnMouseMove(const math::Point2& point) {
    return Forward(&widget::FrameManager::OnMouseMove, point);
}

QVResultEnum GameApplication::OnMouseDrag(const math::Point2& point) {
    return Forward(&widget::FrameManager::OnMouseDrag, point);
}

QVResultEnum GameApplication::OnMouseWheel(const math::Point2& point, int delta) {
    return Forward(&widget::FrameManager::OnMouseWheel, point, delta);
}

QVResultEnum GameApplication::OnMouseLeave(const math::Point2&) {
    return QV_OK;
}

QVResultEnum GameApplication::OnKeyDown(int key) {
    return Forward(&widget::FrameManager::OnKeyDown, key);
}

QVResultEnum GameApplication::OnKeyUp(int key) {
    return Forward(&widget::FrameManager::OnKeyUp, key);
}

QVResultEnum GameApplication::OnChar(char16_t character) {
    return Forward(&widget::FrameManager::OnChar, character);
}

QVResultEnum GameApplication::OnTouchBegin(const std::vector<math::Point2>& touches) {
    return Forward(&widget::FrameManager::OnTouchBegin, touches);
}

QVResultEnum GameApplication::OnTouchMove(const std::vector<math::Point2>& touches) {
    return Forward(&widget::FrameManager::OnTouchMove, touches);
}

QVResultEnum GameApplication::OnTouchEnd(const std::vector<math::Point2>& touches) {
    return Forward(&widget::FrameManager::OnTouchEnd, touches);
}

}  // namespace framework
