#include "td/Game.h"

Game::Game() : app::Application(/*autoFinish=*/true, /*finishThreadsWhenIdle=*/false) {}

Game::~Game() = default;

app::Application* createApplication() {
    return new Game();
}
