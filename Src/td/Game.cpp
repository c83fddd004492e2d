/*
 * Ties the application framework to the game: it reads the window mode from the profile, loads the
 * shared art, installs the root board and forwards keys and characters to it. The constructor
 * registers the object in sCurrent, through which the static getters reach the board and its level
 * controller; they have fallbacks for the time before and after. PreInit prepares the data mount,
 * strings and profile, and InitGame then loads art and creates the board. The rest reacts to
 * window changes and draws what lies outside the normal frame: side art and the loading screen.
 */
#include "td/Game.h"

#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Profiles.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "td/GameWindow.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/sprites/RenderResource.h"
#include "td/sprites/TDResources.h"
#include "td/sprites/TMobShader.h"
#include "td/TDMap.h"

namespace {

const math::Point4 kOpaqueBlack{0.f, 0.f, 0.f, 1.f};

// The image scaled by s, the given corner of it at the point.
void DrawScaled(render::Graphics* graphics, const render::Image& image, int hAlign, float s, const math::Point2& at) {
    math::Transform2D placement;
    placement.Scale(s, s);
    placement.Translate(at.x, at.y);
    auto draw = graphics->DrawImage(image);
    draw->mHAlign = hAlign;
    draw->mVAlign = render::ALIGN_START;
    draw.Transform(placement);
}

// Full screen unless the current profile says otherwise; an "fs" without "v" means windowed.
bool IsWindowedInProfile(const tinyxml2::XMLElement* profile) {
    const tinyxml2::XMLElement* fullScreen = profile != nullptr ? profile->FirstChildElement("fs") : nullptr;
    if (fullScreen == nullptr) {
        return false;
    }
    // fs with v="0" means windowed, v="1" full screen; a missing or unreadable v counts as false
    // and so also means windowed.
    return !fullScreen->BoolAttribute("v", false);
}

}  // namespace

Game::Game() {
    mDesignWidth = 1024;
    mDesignHeight = 768;
    mMaxDesignWidth = 1366;
    mCompany = u"Brisko";
    mProduct = u"Glimmerholt-KV";
    // Set this early because GameWindow::Init asks Game::current() for the renderer.
    sCurrent = this;
}

// The frames go before the particle atlas they may draw from is gone, and before the base tears down the
// renderer.
Game::~Game() {
    if (render::ParticleSystem::Exists()) {
        render::ParticleSystem::GetInstance()->ReleaseAtlasImages();
    }
    if (widget::FrameManager* frames = GetFrameManager(); frames != nullptr) {
        frames->RemoveAllFrames(/*remove=*/true, /*recursive=*/true);
    }
    // The frame manager owned the board, so after the frames are removed this pointer must not be
    // used; with null, getMap answers null as well.
    mBoard = nullptr;
    if (TDResources::Exists()) {
        // The shared resources outlive this object's renderer and must not keep a pointer to it.
        TDResources::instance()->setRender(nullptr);
    }
    mLoadingImage.Release();
    mSideLeft.Release();
    mSideRight.Release();
    mMobShader = {};
    // Only the registered game clears the pointer, so destroying another instance leaves the
    // current one in place.
    if (sCurrent == this) {
        sCurrent = nullptr;
    }
}

TDMap* Game::getMap() {
    // Null without a game or a board, and also while the board has not yet created its controller
    // in Init, so callers check the result.
    return sCurrent != nullptr && sCurrent->mBoard != nullptr ? sCurrent->mBoard->getMap() : nullptr;
}

math::RectF Game::visibleDesign() {
    constexpr math::RectF kDesignRect{0.0f, 0.0f, 1024.0f, 768.0f};
    return sCurrent != nullptr ? sCurrent->GetScreenLayout().mVisibleDesign : kDesignRect;
}

QVResultEnum Game::OnKeyDown(int key) {
    // The call goes through the listener interface but is virtual, so it ends in GameWindow's
    // override. Without a board the framework handles the key.
    return mBoard != nullptr ? static_cast<widget::WidgetListener*>(mBoard)->OnKeyDown(key) : framework::GameApplication::OnKeyDown(key);
}

QVResultEnum Game::OnKeyUp(int key) {
    return mBoard != nullptr ? static_cast<widget::WidgetListener*>(mBoard)->OnKeyUp(key) : framework::GameApplication::OnKeyUp(key);
}

QVResultEnum Game::OnChar(char16_t character) {
    return mBoard != nullptr ? static_cast<widget::WidgetListener*>(mBoard)->OnChar(character) : framework::GameApplication::OnChar(character);
}

QVResultEnum Game::PreInit() {
    // The mount is entered before the strings are fetched and before InitGame asks for its td/
    // paths.
    file::FileManager::GetInstance()->GetMounts()[u"td/"] = u"data.dat";
    mCaption = LocalStrings::instance()->get(u"game_caption");
    file::Profiles* profiles = file::Profiles::GetInstance();
    // The profiles have to be loaded before the current one can be asked for its window mode.
    profiles->Load();
    mWindowed = IsWindowedInProfile(profiles->GetCurrentProfile());
    return QV_OK;
}

void Game::OnActivate() {
    if (IsPackMode()) {
        return framework::GameApplication::OnActivate();
    }
    SoundSystem::GetInstance()->Resume();
}

void Game::OnDeactivate() {
    if (IsPackMode()) {
        return framework::GameApplication::OnDeactivate();
    }
    SoundSystem::GetInstance()->Pause();
    // OnActivate resumes only the sound, so a level paused here is not continued by the window
    // becoming active again.
    if (TDMap* map = getMap(); map != nullptr) {
        map->pauseIfPlaying();
    }
}

QVResultEnum Game::SwitchScreenMode() {
    // The old mode is taken before the switch, so that a real change can be told from a request
    // that had no effect.
    const bool windowed = GetWindow()->IsWindowed();
    if (QVResultEnum result = framework::GameApplication::SwitchScreenMode(); result != QV_OK) {
        return result;
    }
    // A window that does not fit leaves full screen as it was: nothing to keep then.
    if (!IsPackMode() && GetWindow()->IsWindowed() != windowed) {
        // The old windowed flag is the new full-screen flag: a window (true) that has just changed
        // is now full screen, so true is stored.
        PlayerProfile(nullptr).setFullscreen(windowed);
    }
    // The road picture covers the visible design area, which the new mode may widen or narrow.
    if (TDMap* map = getMap(); map != nullptr && map->mLevelPicture != nullptr) {
        map->renderRoadLayer();
    }
    return QV_OK;
}

// Missing art leaves its handle empty, which draws nothing: the game starts all the same.
QVResultEnum Game::InitGame() {
    mMobShader = LoadRenderResource<TMobShader>(u"td/Shaders/MobShader/DX/", GetRender());
    // The level's sprite groups load their pictures through the game's renderer.
    TDResources::instance()->setRender(GetRender());
    // If the container does not open, both side images stay empty, and the height checks in the
    // drawing code skip them.
    if (std::unique_ptr<file::ImageContainer> sides =
            file::FileManager::GetInstance()->OpenImageContainer(u"td/data/sides")) {
        mSideLeft = LoadImage(u"l", sides.get());
        mSideRight = LoadImage(u"r", sides.get());
    }
    mLoadingImage = LoadImage(u"td/data/loading", nullptr);
    auto board = std::make_unique<GameWindow>();
    // Ownership passes to the frame manager only on success; on failure the unique_ptr deletes the
    // board and mBoard stays null, which sends keys to the framework. Until the release, getMap
    // still returns null, even for code called during the installation.
    if (SetRootFrame(board.get()) == QV_OK) {
        mBoard = board.release();
    } else {
        QV_LOG(u"Game: the root board cannot be installed\n", base::MakeLogStyle(u"error"));
    }
    return QV_OK;
}

void Game::drawSides(render::Graphics* graphics) {
    // The height is the divisor below, so an image that was not loaded must leave here.
    if (mSideLeft.GetHeight() <= 0) {
        return;
    }
    const float s = GetScreenLayout().mVisibleDesign.h / static_cast<float>(mSideLeft.GetHeight());
    // A picture 1536 high in a visible height of 768 is drawn at 0.5. The left one ends at x = 0
    // and the right one starts at x = 1024, so both lie outside the design area.
    DrawScaled(graphics, mSideLeft, render::ALIGN_END, s, {0.f, 0.f});
    DrawScaled(graphics, mSideRight, render::ALIGN_START, s, {static_cast<float>(mDesignWidth), 0.f});
}

QVResultEnum Game::DrawScreenBars(render::Graphics* graphics) {
    const TDMap* map = getMap();
    if (map == nullptr) {
        return GameApplication::DrawScreenBars(graphics);
    }
    const int state = map->mScreenState;
    if (state != TDMap::kEpisodeSelect && state != TDMap::kLevelSelect && state != TDMap::kShop &&
        state != TDMap::kModal) {
        // In the other states nothing is drawn here, not even by the base class.
        return QV_OK;
    }
    const framework::ScreenLayout& screen = GetScreenLayout();
    if (!screen.mVerticalBars || mSideLeft.GetHeight() <= 0) {
        return GameApplication::DrawScreenBars(graphics);
    }
    // A bar 1080 high and a picture 720 high give 1.5. The right picture uses the same scale, so
    // the two files need equal heights. Each picture's inner edge meets the inner edge of its bar,
    // and any excess width runs outwards.
    const float s = screen.mBar1.h / static_cast<float>(mSideLeft.GetHeight());
    DrawScaled(graphics, mSideLeft, render::ALIGN_END, s, {screen.mBar1.x + screen.mBar1.w, screen.mBar1.y});
    DrawScaled(graphics, mSideRight, render::ALIGN_START, s, {screen.mBar2.x, screen.mBar2.y});
    return QV_OK;
}

// With the off-screen target the screen is drawn in its pixels: the image is enlarged as the target is and
// placed where the design's origin shows, as it is without the target.
void Game::drawLoadingScreen() {
    render::Render* render = GetRender();
    if (render == nullptr || !render->IsDeviceReady()) {
        return;
    }
    if (render->BeginScene() != QV_OK) {
        return;
    }
    {
        render::Graphics graphics(render);
        graphics.Clear(render::CLEAR_TARGET, kOpaqueBlack, 1.f, 0);
        const framework::ScreenLayout& screen = GetScreenLayout();
        if (GetTarget() != nullptr) {
            const math::Point2 scale = screen.mTargetScale;
            math::Transform2D placement;
            placement.Scale(scale.x, scale.y);
            // The design's centre goes to the target's centre: with scale 1.5 and centre (960,
            // 576) the offset is 960 - 768 = 192 and 576 - 576 = 0.
            placement.Translate(screen.mTargetCenter.x - scale.x * static_cast<float>(mDesignWidth) / 2.f,
                                screen.mTargetCenter.y - scale.y * static_cast<float>(mDesignHeight) / 2.f);
            graphics.DrawImage(mLoadingImage).Transform(placement);
        } else {
            graphics.DrawImage(mLoadingImage);
        }
    }
    if (render->EndScene() == QV_OK && render->Present() == QV_OK) {
        render->ReplayCommandBuffer();
    }
}

QVResultEnum Game::UpdateGame(float) {
    // Nothing to do per frame here; the level advances in GameWindow::OnUpdate.
    return QV_OK;
}

app::Application* createApplication() {
    return new Game();
}
