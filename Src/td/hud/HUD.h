#pragma once

#include "Core/Base/WideString.h"

#include <cstdint>

// The root window: the in-level status texts, the spell buttons and the stack of screens. Its layout
// "td/ui" and its screens are built by the interface layer of the game; until then it has no windows and
// nothing to show, and the refresh calls the level makes change nothing.
namespace render {
class Graphics;
}

class HUD {
public:
    void update(float dt);
    // Itself, then its screen windows (layer 0) or its modal boxes (layer 1).
    void draw(render::Graphics& graphics);
    void drawWindows(render::Graphics& graphics, int layer);

    void updateManaText();
    void updateWavesText();
    void updateCoinsText();
    void updateCrystalsText();

    void resetSpellCooldowns();
    void resetOpenTimer();
    // Deletes every window of the stack.
    void deleteWindows();
    void popWindow();
    void showMainMenu();

    void onMouseMove(int x, int y);
    void onMouseDown(int x, int y);
    void onMouseWheel(int delta);
    // The name of the button under the point; empty when none.
    base::WString onClick(int x, int y);

    // Set by the tutorial: 0 leaves every control to the player.
    int32_t tutorialLock = 0;
};
