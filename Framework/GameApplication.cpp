#include "Framework/GameApplication.h"

#include "Core/App/Win32/WindowWin32.h"
#include "Core/Base/Encoding.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/MakeDirectories.h"
#include "Core/File/FileManager.h"
#include "Core/File/ReadTextFile.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Gui/DialogEffectsManager.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/SoundSystem.h"

namespace framework {

GameApplication::GameApplication() : app::Application(/*autoFinish=*/true, /*finishThreadsWhenIdle=*/false) {
    base::SingletoneBase::AddDependency(this, resource::ResourceManager::GetInstance());
}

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
    if (QVResultEnum result = ReadConfig(); result != QV_OK) {
        return result;
    }
    return InitGame();
}

QVResultEnum GameApplication::Update(float dt) {
    const QVResultEnum result = app::Application::Update(dt);
    // Only a sound system that exists has syncs; the pump must not start the audio device.
    if (SoundSystem::Exists()) {
        SoundSystem::GetInstance()->PumpSyncs();
    }
    return result;
}

std::unique_ptr<render::Image> GameApplication::LoadImage(const base::WString& name, file::ImageContainer* container) {
    auto image = std::make_unique<render::Image>();
    return LoadImage(name, container, *image, nullptr) == QV_OK ? std::move(image) : nullptr;
}

QVResultEnum GameApplication::CreateImageLayer(const base::WString& name, file::ImageContainer* container,
                                               layer::ImageLayer*& out, bool place, base::ImageInfo* info) {
    auto image = std::make_unique<render::Image>();
    base::ImageInfo loaded;
    if (QVResultEnum result = LoadImage(name, container, *image, &loaded); result != QV_OK) {
        return result;
    }
    out = new layer::ImageLayer(image.release(), true);
    if (place) {
        out->SetPosition({loaded.mRect.x, loaded.mRect.y, 0.f});
    }
    if (info != nullptr) {
        *info = loaded;
    }
    return QV_OK;
}

QVResultEnum GameApplication::LoadImage(const base::WString& name, file::ImageContainer* container,
                                        render::Image& out, base::ImageInfo* info) {
    if (mRender == nullptr) {
        QV_LOG(u"No renderer to load the image %s with\n", base::MakeLogStyle(u"error"), name);
        return QV_FAIL;
    }
    return mRender->LoadTexture(name, container, out, info);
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

}  // namespace framework
