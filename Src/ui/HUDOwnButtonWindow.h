#pragma once

#include "Core/Base/WideString.h"
#include "Core/Resource/ResourcePtr.h"
#include "td/hud/HUDButtonOver.h"
#include "td/hud/HUDWindow.h"

#include <functional>
#include <memory>
#include <vector>

// A screen whose buttons are its own picture-and-label buttons rather than the layout's button frames: it
// builds them from the sub-folders of its layout's "button" folder and routes drawing, updating and the
// mouse to them. The layout document stays open for the screen's whole life.
class HUDOwnButtonWindow : public HUDWindow {
public:
    using HUDWindow::HUDWindow;
    ~HUDOwnButtonWindow() override;

    // The base, then the own buttons over it.
    void draw(render::Graphics& graphics) override;
    void update(float dt) override;
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseDown(int x, int y) override;
    // The first own button under the point, with the "simple" sound; empty and silent when none is.
    base::WString onClick(int x, int y) override;

    // How a screen's builder differs from the standard layout rule.
    struct LayoutRules {
        // Root layers made hidden pictures (drawn by the screen itself where it wants them).
        std::vector<base::WString> hiddenLayers;
        // The label font of the button of that folder name.
        std::function<resource::ResourcePtr(const base::WString& folder)> labelFont;
    };

    std::vector<std::unique_ptr<HUDButtonOver>> ownButtons;

protected:
    // Root layers become pictures, sorted by layer index; each "button" sub-folder an own button labelled
    // with the text of its folder name; "text" layers the text rectangles. A path that names no document
    // leaves the screen bare.
    void buildOwnLayout(const base::WString& path, const LayoutRules& rules);
};
