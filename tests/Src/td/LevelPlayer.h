#pragma once

// Level 1 of sample/ played with the mouse in a real window: what the level shows each frame, published from
// the main thread, and a player that builds, upgrades and calls waves until the level is won.
#include "WindowLevel.h"

#include <mutex>
#include <vector>

namespace test {

// How long the player may take to win.
constexpr int kPlayTimeoutMs = 150000;

// What the level shows this frame, as the main thread saw it.
struct Seen {
    struct Item {
        int id = 0;
        float x = 0.0f;
        float y = 0.0f;
        float price = 0.0f;
    };

    int state = -2;
    float speed = -1.0f;
    int coins = -1;
    int enemies = 0;
    float waveTime = 0.0f;
    float gameTime = 0.0f;
    // The menu, while one is open (and only once it answers presses its items).
    int menuKind = -1;
    bool menuAnswers = false;
    std::vector<Item> items;
    // The next wave's hint: shown, where it is drawn, and the seconds left before the wave is due.
    bool hintShown = false;
    float hintX = 0.0f;
    float hintY = 0.0f;
    float secondsLeft = 0.0f;
    // Per build spot: the level id of the tower on it (-1 for none) and how far it has faded in.
    std::vector<int> towerLevel;
    std::vector<float> towerFade;
    int towers = 0;
};

class PlayedGame : public WindowLevelGame {
public:
    explicit PlayedGame(bool startsLevel = true) : WindowLevelGame(startsLevel) {}
    Seen seen() const {
        std::lock_guard lock(mMutex);
        return mSeen;
    }

protected:
    void levelFrame(TDMap& map) override;

private:
    mutable std::mutex mMutex;
    Seen mSeen;
};

// From the level's first running frame: pauses, builds the first tower, calls a wave early, runs the level
// fast and wins it; what went wrong goes to failures.
void PlayLevelToItsWin(PlayedGame& game, Lines& failures);

}  // namespace test
