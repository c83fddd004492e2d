#pragma once

#include "Core/Base/WideString.h"

#include <memory>
#include <vector>

namespace file {
class ImageContainer;
}
namespace layer {
class Layer;
}

class TabButton;

// A row of tabs standing on the bottom edge of the layout's "tabs/up_button_ac", from x 336 one every 190
// pixels; a disabled tab keeps its place for the next one. One tab is selected at a time.
class TabBar {
public:
    static constexpr float kFirstTabX = 336.0f;
    static constexpr float kTabSpacing = 190.0f;

    // One tab per caption key, enabled by the flag of the same index (enabled when the flags run out). The
    // bar's layer joins `parent` (the root board's layer in the game) and tab 0 is selected.
    TabBar(file::ImageContainer& layout, std::vector<base::WString> captionKeys, std::vector<bool> enabledFlags,
           layer::Layer& parent);
    ~TabBar();
    TabBar(const TabBar&) = delete;
    TabBar& operator=(const TabBar&) = delete;

    // Brings the tab to the front with the selected look and gives every other one the normal look; an index
    // past the last tab changes nothing.
    void select(int index);
    // Selects the first tab under the point and returns its index; -1 when none is.
    int onClick(int x, int y);
    void update(float dt);
    void onMouseMove(int x, int y);

    const std::vector<std::unique_ptr<TabButton>>& tabs() const { return mTabs; }
    layer::Layer& barLayer() const { return *mBar; }

private:
    std::unique_ptr<layer::Layer> mBar;
    std::vector<std::unique_ptr<TabButton>> mTabs;  // deleted before the bar
};
