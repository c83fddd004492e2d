#pragma once

#include "Core/App/Window.h"

namespace framework {

class GameApplication;

// The game's OS window: each pass takes one of its messages, then runs either the screen-mode switch that
// Alt+Enter asked for or the application's frame, so the pass of a switch draws nothing.
class GameWindow : public app::Window {
public:
    // Neither is owned; both outlive the window.
    GameWindow(input::InputWin32* input, GameApplication* application);

    QVResultEnum Update(float dt) override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    GameApplication* mApplication;
};

}  // namespace framework
