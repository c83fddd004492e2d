/*
 * Connects the framework's root board to the level controller, which it creates in Init and then
 * feeds with updates, drawing and input. Two overlays, a dialog and a banner, are updated before
 * the level and drawn after it. Presses, releases and plain moves go to the dialog if there is one
 * and otherwise to the level, while keys, characters and the wheel go to the HUD regardless.
 * Handlers check for a missing controller, since none exists before Init.
 */
#include "td/GameWindow.h"

#include "Core/Render/BMFont.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderState.h"
#include "td/Game.h"
#include "td/hud/HUD.h"
#include "td/hud/HUDWindow.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sprites/RenderResource.h"
#include "td/TDMap.h"

namespace {

constexpr int kLeftButton = 1;
constexpr int kStatisticsFrames = 100;

struct FrameStatistics {
    int count = 0;
    float sum = 0.0f;
    float mean = 0.0f;
};
// One record for the whole process, so the count carries on if the board is replaced.
FrameStatistics sFrames;

// Averages the rates of single frames, not frames over total time: 50 frames of 0.01 s and 50 of
// 0.04 s give (50 * 100 + 50 * 25) / 100 = 62.5. The mean stays 0 until the first hundred frames
// are complete, then changes once per hundred.
void countFrame(float dt) {
    const int before = sFrames.count++;
    sFrames.sum += 1.0f / dt;
    if (before == kStatisticsFrames - 1) {
        sFrames.mean = sFrames.sum / kStatisticsFrames;
        sFrames.count = 0;
        sFrames.sum = 0.0f;
    }
}

// A dead overlay goes here, before anything can reach it again.
void updateOverlay(std::unique_ptr<HUDWindow>& overlay, float dt) {
    if (overlay == nullptr) {
        return;
    }
    if (overlay->alive) {
        overlay->update(dt);
    } else {
        overlay.reset();
    }
}

int truncated(float value) {
    // Rounds towards zero, so -0.5 and 0.5 both give 0.
    return static_cast<int>(value);
}

}  // namespace

GameWindow::GameWindow(file::Profiles* profiles) : mProfiles(profiles) {}

// Defined here because the header only declares TDMap and HUDWindow, and deleting them through
// unique_ptr needs the full types.
GameWindow::~GameWindow() = default;

QVResultEnum GameWindow::Init() {
    // Reaches from -10000 to 10000 on both axes, so the mouse is also caught outside the design
    // area.
    SetHitRect({-10000.0f, -10000.0f, 20000.0f, 20000.0f});
    mCursorX = mCursorY = 0;
    render::Render* render = Game::current() != nullptr ? Game::current()->GetRender() : nullptr;
    render::ParticleSystem* particles = render::ParticleSystem::GetInstance();
    // The folder is set first because the file is loaded by its bare name.
    particles->SetFolder("td/fx/");
    particles->Load("fx2.ptc", render);
    for (size_t i = 0; i < kFontFiles.size(); ++i) {
        mFonts[i] = LoadRenderResource<render::BMFont>(kFontFiles[i], render);
    }
    mMap = std::make_unique<TDMap>(mProfiles);
    // The controller gets its way back to the board before the splash screens are shown.
    mMap->mBoard = this;
    // The purse starts with the gems stored in the profile.
    mMap->mPurse->addCrystals(mMap->mProfile->getGems());
    mMap->mHud->showSplashScreens();
    mDialog.reset();
    mBanner.reset();
    return QV_OK;
}

void GameWindow::showDialog(std::unique_ptr<HUDWindow> dialog) {
    // The assignment destroys the previous dialog at once, and passing null simply closes it.
    mDialog = std::move(dialog);
}

void GameWindow::showBanner(std::unique_ptr<HUDWindow> banner) {
    mBanner = std::move(banner);
}

float GameWindow::framesPerSecond() {
    return sFrames.mean;
}

QVResultEnum GameWindow::OnUpdate(float dt) {
    countFrame(dt);
    updateOverlay(mDialog, dt);
    updateOverlay(mBanner, dt);
    if (mMap != nullptr) {
        // The level is updated under an open dialog too; a dialog does not pause it by itself.
        mMap->update(dt);
    }
    return QV_OK;
}

QVResultEnum GameWindow::OnPreDraw(render::Graphics* graphics, layer::Layer*) {
    graphics->SetBlendMode(render::BLEND_ALPHA);
    if (mMap != nullptr) {
        mMap->draw(*graphics);
    }
    return QV_OK;
}

QVResultEnum GameWindow::OnPostDraw(render::Graphics* graphics, layer::Layer*) {
    // The banner comes second and so covers the dialog where they overlap.
    for (HUDWindow* overlay : {mDialog.get(), mBanner.get()}) {
        if (overlay != nullptr) {
            overlay->draw(*graphics);
        }
    }
    return QV_OK;
}

QVResultEnum GameWindow::OnKeyDown(int key) {
    if (mMap == nullptr) {
        return QV_OK;
    }
    // The HUD goes first, so the check below sees the screen state as the key has left it.
    mMap->mHud->sendKeyDown(key);
    if (mMap->mCheats && mMap->mScreenState == TDMap::kPlaying) {
        onCheatKey(key);
    }
    return QV_OK;
}

QVResultEnum GameWindow::OnChar(char16_t character) {
    if (mMap != nullptr) {
        mMap->mHud->sendChar(character);
    }
    return QV_OK;
}

// Letters are compared as lower-case codes; other keys do nothing.
void GameWindow::onCheatKey(int key) {
    TDMap& map = *mMap;
    switch (key) {
        case '1':
            map.mDebugOverlay = !map.mDebugOverlay;
            break;
        case '3':
            map.mDebugUnits = !map.mDebugUnits;
            break;
        case '4':
            map.mHud->resetSpellCooldowns();
            break;
        case 'c':
            map.mPurse->addCrystals(100);
            break;
        case 'm':
            map.mPurse->addCoins(1000);
            break;
        case 'h':
            // Sets the maximum as well, so health and its limit are both 100 whatever they were.
            map.mHealth = map.mMaxHealth = 100.0f;
            break;
        case 'w':
            map.levelWon();
            break;
        case 'l':
            map.levelLost();
            break;
        case 'r':
            // The sheets are read again before the restart, so the level begins with the new
            // values.
            map.loadDataSheets();
            map.restartLevel();
            break;
        default:
            break;
    }
}

QVResultEnum GameWindow::OnWidgetMouseDown(const math::Point3& point, int button) {
    if (button != kLeftButton) {
        return QV_OK;
    }
    const int x = truncated(point.x);
    const int y = truncated(point.y);
    if (mDialog != nullptr) {
        mDialog->onMouseDown(x, y);
        // The move at the same point follows the press, so the dialog also gets the pointer's
        // position when no movement came before.
        mDialog->onMouseMove(x, y);
    } else if (mMap != nullptr) {
        mMap->onMouseDown(x, y);
    }
    return QV_OK;
}

QVResultEnum GameWindow::OnWidgetMouseUp(const math::Point3& point, int) {
    const int x = truncated(point.x);
    const int y = truncated(point.y);
    if (mDialog != nullptr) {
        mDialog->onMouseUp(x, y);
    } else if (mMap != nullptr) {
        // The level receives its click on release; the press went to its onMouseDown.
        mMap->onClick(x, y);
    }
    return QV_OK;
}

QVResultEnum GameWindow::OnWidgetMouseMove(const math::Point3& point) {
    // Stored before the dialog is considered, so the cursor getters stay current while one is
    // open.
    mCursorX = truncated(point.x);
    mCursorY = truncated(point.y);
    if (mDialog != nullptr) {
        mDialog->onMouseMove(mCursorX, mCursorY);
    } else if (mMap != nullptr) {
        mMap->onMouseMove(mCursorX, mCursorY);
    }
    return QV_OK;
}

// A drag moves the level's hover state even under a dialog.
QVResultEnum GameWindow::OnWidgetMouseDrag(const math::Point3& point) {
    const int x = truncated(point.x);
    const int y = truncated(point.y);
    if (mMap != nullptr) {
        mMap->onMouseMove(x, y);
    }
    if (mDialog != nullptr) {
        mDialog->onMouseMove(x, y);
    }
    return QV_OK;
}

QVResultEnum GameWindow::OnWidgetMouseWheel(const math::Point3&, int delta) {
    if (mMap != nullptr) {
        // The cast keeps the low 16 bits as a signed number: 65416 becomes -120, while a delta
        // that is already small is unchanged.
        mMap->mHud->onMouseWheel(static_cast<int16_t>(delta));
    }
    return QV_OK;
}
