#pragma once

#include "td/hud/HUDWindow.h"

#include <memory>
#include <vector>

namespace layer {
class Layer;
class TextLayer;
}  // namespace layer

class LevelPlate;
class TabBar;
class TDMap;
struct NewBadge;

// The level select of the map's current episode: one plate per level of the current mode, the episode
// title, the tabs of the three normal modes, the entry to the hardcore levels with its "new" badge, the
// gem count and the back and upgrade buttons. A tab changes the mode and rebuilds the plates; every other
// click is answered as a button name or, from hitTest, a plate's level index for the map to act on.
//
// The title, the tabs and the badge lie on a layer of the screen drawn after its plates, so a message box
// opened over the screen covers them as it covers the rest of it.
class HUDLevelSelect : public HUDWindow {
public:
    static constexpr const char16_t* kLayoutPath = u"td/level_select";
    static constexpr int kHardcoreEntryX = 857;
    static constexpr int kHardcoreEntryY = 448;
    // The profile event of the hardcore description shown once.
    static constexpr int kHardcoreDescEvent = 0;

    explicit HUDLevelSelect(TDMap& map);
    ~HUDLevelSelect() override;

    void draw(render::Graphics& graphics) override;
    void update(float dt) override;
    void onMouseMove(int x, int y) override;
    // A press on a tab selects that normal mode, which the profile keeps.
    void onMouseDown(int x, int y) override;
    // The level index of the first plate under the point, open or not; -1 when none is.
    int hitTest(int x, int y) override;

    const std::vector<std::unique_ptr<LevelPlate>>& plates() const { return mPlates; }
    const layer::TextLayer& title() const { return *mTitle; }
    const NewBadge* hardcoreBadge() const { return mHardcoreBadge.get(); }
    const TabBar& tabBar() const { return *mTabBar; }

private:
    void setUpHardcoreEntry();
    void buildPlates();
    // Of the current mode; -1 for an episode the setup sheet lacks.
    int levelCount() const;

    TDMap& mMap;
    std::unique_ptr<layer::Layer> mOverlay;  // the title, the tabs and the badge, above the plates
    std::unique_ptr<layer::TextLayer> mTitle;
    std::unique_ptr<NewBadge> mHardcoreBadge;
    std::unique_ptr<TabBar> mTabBar;
    std::vector<std::unique_ptr<LevelPlate>> mPlates;
};
