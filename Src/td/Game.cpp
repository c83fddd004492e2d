#include "td/Game.h"

#include "Core/File/FileManager.h"
#include "Core/File/Profiles.h"
#include "Core/Sound/SoundSystem.h"
#include "Framework/GameWindow.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"

namespace {

// Full screen unless the current profile says otherwise; an "fs" without "v" means windowed.
bool IsWindowedInProfile(const tinyxml2::XMLElement* profile) {
    const tinyxml2::XMLElement* fullScreen = profile != nullptr ? profile->FirstChildElement("fs") : nullptr;
    if (fullScreen == nullptr) {
        return false;
    }
    return !fullScreen->BoolAttribute("v", false);
}

}  // namespace

Game::Game() {
    mDesignWidth = 1024;
    mDesignHeight = 768;
    mMaxDesignWidth = 1366;
    mCompany = u"Brisko";
    mProduct = u"Glimmerholt-KV";
}

Game::~Game() = default;

QVResultEnum Game::PreInit() {
    file::FileManager::GetInstance()->GetMounts()[u"td/"] = u"data.dat";
    mCaption = LocalStrings::instance()->get(u"game_caption");
    file::Profiles* profiles = file::Profiles::GetInstance();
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
}

QVResultEnum Game::SwitchScreenMode() {
    const bool windowed = GetWindow()->IsWindowed();
    if (QVResultEnum result = framework::GameApplication::SwitchScreenMode(); result != QV_OK) {
        return result;
    }
    // A window that does not fit leaves full screen as it was: nothing to keep then.
    if (!IsPackMode() && GetWindow()->IsWindowed() != windowed) {
        PlayerProfile(nullptr).setFullscreen(windowed);
    }
    return QV_OK;
}

QVResultEnum Game::InitGame() {
    return QV_OK;
}

QVResultEnum Game::UpdateGame(float) {
    return QV_OK;
}

app::Application* createApplication() {
    return new Game();
}
