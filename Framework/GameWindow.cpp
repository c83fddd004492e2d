/*
 * After the base window's own pass, gives the application its turn; a failing pass ends the update
 * before that. Activation changes go straight to the application.
 */
#include "Framework/GameWindow.h"

#include "Framework/GameApplication.h"

#include <utility>

namespace framework {

GameWindow::GameWindow(input::InputWin32* input, GameApplication* application)
    : app::Window(input, /*withLock=*/true), mApplication(application) {}

QVResultEnum GameWindow::Update(float dt) {
    if (QVResultEnum result = app::Window::Update(dt); result != QV_OK) {
        return result;
    }
    // Reading the request also clears it, so one request switches the mode once.
    if (std::exchange(mSwitchRequested, false)) {
        return mApplication->SwitchScreenMode();
    }
    return mApplication->UpdateFrame(dt);
}

void GameWindow::OnActivate() {
    mApplication->OnActivate();
}

void GameWindow::OnDeactivate() {
    mApplication->OnDeactivate();
}

}  // namespace framework
