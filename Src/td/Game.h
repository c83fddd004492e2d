#pragma once

#include "Core/Render/Image.h"
#include "Core/Resource/ResourcePtr.h"
#include "Framework/GameApplication.h"

class GameWindow;
class TDMap;

// The game's application object: design size, folders, pack, profiles, window mode, the sound's pause and
// the game-wide art.
class Game : public framework::GameApplication {
public:
    Game();
    ~Game() override;

    // The game of this process, null before it is made and after it is gone.
    static Game* current() { return sCurrent; }
    // The level controller of the root board; null until the board is installed (never in "--pack" mode).
    static TDMap* getMap();
    // The rectangle of the design space the screen shows; the design size itself without a game.
    static math::RectF visibleDesign();

    // Keys and characters go to the root board, not through the frame manager.
    QVResultEnum OnKeyDown(int key) override;
    QVResultEnum OnKeyUp(int key) override;
    QVResultEnum OnChar(char16_t character) override;

    // Sound stops while the window is inactive, and a level being played pauses. The pack tool keeps the base's hooks: it has no game.
    void OnActivate() override;
    void OnDeactivate() override;
    // After a real change the profile keeps the new mode for the next start.
    QVResultEnum SwitchScreenMode() override;

    // The side art beside the 1024-wide design area, scaled to the visible design height.
    void drawSides(render::Graphics* graphics);
    // One whole frame that shows only the loading image, for the moments the loop stands still.
    void drawLoadingScreen();

protected:
    QVResultEnum PreInit() override;
    QVResultEnum InitGame() override;
    QVResultEnum UpdateGame(float dt) override;
    // The side art fills the bars of a very wide screen in the menus that show it; elsewhere the bars stay black.
    QVResultEnum DrawScreenBars(render::Graphics* graphics) override;

private:
    static inline Game* sCurrent = nullptr;

    GameWindow* mBoard = nullptr;  // the frame manager owns it
    render::Image mSideLeft;
    render::Image mSideRight;
    render::Image mLoadingImage;
    resource::ResourcePtr mMobShader;
};
