#pragma once

// The root window: the in-level status texts, the spell buttons and the stack of screens. Its layout
// "td/ui" and its screens are built by the interface layer of the game; until then it has no windows and
// nothing to show, and the refresh calls the level makes change nothing.
class HUD {
public:
    void update(float dt);

    void updateManaText();
    void updateWavesText();
    void updateCoinsText();
    void updateCrystalsText();

    void resetSpellCooldowns();
    void resetOpenTimer();
    // Deletes every window of the stack.
    void deleteWindows();
};
