#pragma once

#include "Framework/GameApplication.h"

// The game's application object: design size, folders, pack, profiles, window mode and the sound's pause.
class Game : public framework::GameApplication {
public:
    Game();
    ~Game() override;

    // Sound stops while the window is inactive. The pack tool keeps the base's hooks: it has no game.
    void OnActivate() override;
    void OnDeactivate() override;
    // After a real change the profile keeps the new mode for the next start.
    QVResultEnum SwitchScreenMode() override;

protected:
    QVResultEnum PreInit() override;
    QVResultEnum InitGame() override;
    QVResultEnum UpdateGame(float dt) override;
};
