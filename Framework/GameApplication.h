#pragma once

#include "Core/App/Application.h"
#include "Core/Base/DeferredDeleteManager.h"

#include <tinyxml2.h>

#include <cstdint>

namespace framework {

// The engine's application for games: sets up the data root, the user-data folder and the log, reads the
// engine configuration and hands over to the game's hooks.
class GameApplication : public app::Application, public base::DeferredDeleteManager {
public:
    GameApplication();
    ~GameApplication() override;

    QVResultEnum Init() override;
    // Once per pass of the run loop, after the frame: also delivers the sound system's syncs (music fades and
    // track ends), so the music changes on this thread.
    QVResultEnum Update(float dt) override;

    const base::WString& GetCaption() const { return mCaption; }
    bool IsWindowed() const { return mWindowed; }
    const tinyxml2::XMLDocument& GetConfig() const { return mConfig; }

protected:
    // The game's share of start-up: before the window exists, and last.
    virtual QVResultEnum PreInit() { return QV_OK; }
    virtual QVResultEnum InitGame() = 0;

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
    QVResultEnum ReadConfig();
};

}  // namespace framework
