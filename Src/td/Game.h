#pragma once

#include "Framework/GameApplication.h"

// The game's application object: design size, folders, pack, profiles and window mode.
class Game : public framework::GameApplication {
public:
    Game();
    ~Game() override;

protected:
    QVResultEnum PreInit() override;
    QVResultEnum InitGame() override;
    QVResultEnum UpdateGame(float dt) override;
};
