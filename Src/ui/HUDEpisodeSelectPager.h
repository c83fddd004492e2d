#pragma once

#include "td/hud/HUDWindow.h"
#include "ui/SwipePager.h"

#include <memory>

class TDMap;

// The episode select: one pager page per episode of the setup sheet, entered with the play button or a
// click on the middle plate. Locked episodes wear the lock and the stars they need, episodes without a
// setup row say they are coming, and unlocked ones whose level lists the player has not all opened wear
// the "new" badge. The layout document stays open for the life of the screen.
class HUDEpisodeSelectPager : public HUDWindow {
public:
    enum PlayPhase { kPlayShown = 0, kPlayFadingOut = 1, kPlayHidden = 2, kPlayFadingIn = 3 };

    explicit HUDEpisodeSelectPager(TDMap& map);
    ~HUDEpisodeSelectPager() override;

    // The pictures, the pages inside the pager's strip, then the buttons and texts over them.
    void draw(render::Graphics& graphics) override;
    void update(float dt) override;
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseDown(int x, int y) override;
    // The episode to enter, or -1; the arrow buttons turn the pages here.
    int hitTest(int x, int y) override;

    const SwipePager& pager() const { return *mPager; }
    int playPhase() const { return mPlayPhase; }
    bool swipeArmed() const { return mSwipeArmed; }

private:
    void addPage(int episode);
    void showEpisodeName(int page);
    bool inPlayArea(int x, int y) const;

    TDMap& mMap;
    std::unique_ptr<SwipePager> mPager;
    int mPlayPhase = kPlayShown;
    float mPlayAlpha = 1.0f;
    bool mSwipeArmed = false;
    std::unique_ptr<TDFrameEntry> mLockFrame;
    std::unique_ptr<TDFrameEntry> mNewFrame;
};
