#include "td/Game.h"

#include "Core/File/FileManager.h"
#include "Core/File/Profiles.h"
#include "td/LocalStrings.h"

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

QVResultEnum Game::InitGame() {
    return QV_OK;
}

QVResultEnum Game::UpdateGame(float) {
    return QV_OK;
}

app::Application* createApplication() {
    return new Game();
}
