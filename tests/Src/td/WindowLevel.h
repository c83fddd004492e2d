#pragma once

// What the real-window tests of a level share: the game of the real program in a window under Xvfb on
// sample/, level 1 of episode 1 started on its first frame, and a player on a thread of its own that looks
// at the screen and uses the mouse as a user does.
#include "td/Game.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TDMap;

namespace test {

struct Screenshot;
class XScreen;

using Lines = std::vector<std::string>;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int centerX() const { return x + width / 2; }
    int centerY() const { return y + height / 2; }
    // The square of that half size around a point.
    static Rect Around(float x, float y, int half) {
        return {static_cast<int>(x) - half, static_cast<int>(y) - half, 2 * half, 2 * half};
    }
};

// The rectangles of a layout of sample/ (its folder, as "td/ui") by layer name; empty when it cannot be read.
std::map<std::string, Rect> Layout(const std::string& folder);
// The level's HUD.
std::map<std::string, Rect> HudLayout();
// The build spots of a level document of sample/, in the document's order.
std::vector<Rect> LevelSpots(const std::string& relativePath, int half);

// The game whose main thread starts the level on the first frame (unless it opens as a player starts it, on
// its logos) and then shows every frame's level controller to levelFrame, where a test publishes what its
// player reads.
class WindowLevelGame : public Game {
public:
    explicit WindowLevelGame(bool startsLevel = true) : mStartsLevel(startsLevel) {}

    std::atomic<int> frames{0};

protected:
    virtual void levelFrame(TDMap& map) = 0;
    QVResultEnum UpdateGame(float dt) override;

private:
    bool mStartsLevel;
};

void Pause(int milliseconds);
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
// Waits until the game has drawn that many more frames.
bool WaitFrames(const WindowLevelGame& game, int count);
// How many pixels of the rectangle differ between two pictures of the same window.
int ChangedPixels(const Screenshot& a, const Screenshot& b, const Rect& r);
// A press and release of the left button at a window point, as xdotool makes them; then a few frames.
void Click(const WindowLevelGame& game, int x, int y);

// The game's window once it fills the screen, with the keyboard, and the level playing; 0 (and a failure)
// otherwise.
unsigned long OpenLevelWindow(XScreen& screen, const WindowLevelGame& game, Lines& failures);

// A fresh user folder for the game's profiles and log while it lives, or a folder that outlives it (for one
// game started after another, each in its own program).
class WindowUser {
public:
    WindowUser();
    explicit WindowUser(const std::string& folder);
    ~WindowUser();
    WindowUser(const WindowUser&) = delete;
    WindowUser& operator=(const WindowUser&) = delete;
    // The game's log; every check fails the calling test when something the level showed is missing from
    // the sample (a layer, picture, font, text or sound).
    void ExpectNothingMissingInLog() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// Runs the game's loop on sample/ on this thread with the player on another, and asks the window to close
// when the player is done; the player's failures fail the calling test.
void RunWithPlayer(WindowLevelGame& game, const std::function<void(Lines&)>& player);

}  // namespace test
