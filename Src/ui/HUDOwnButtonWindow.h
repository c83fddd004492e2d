#pragma once

#include "Core/Base/WideString.h"
#include "td/hud/HUDButtonOver.h"
#include "td/hud/HUDWindow.h"

#include <memory>
#include <vector>

// A screen with buttons of its own: picture-and-label buttons from the sub-folders of its layout's "button"
// folder, which it draws above the layout's pictures and texts and to which it hands the mouse. The layout
// stays open in `layout` for the life of the screen.
class HUDOwnButtonWindow : public HUDWindow {
public:
    HUDOwnButtonWindow();
    ~HUDOwnButtonWindow() override;

    void draw(render::Graphics& graphics) override;
    // The cursor follows the root board's.
    void update(float dt) override;
    // Hover, release and press go to the own buttons only.
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseDown(int x, int y) override;
    // The name of the first shown own button under the point, with the "simple" sound; empty and silent
    // when none is hit.
    base::WString onClick(int x, int y) override;

    HUDButtonOver* findOwnButton(const base::WString& name) const;

    std::vector<std::unique_ptr<HUDButtonOver>> ownButtons;

protected:
    // The layout's pictures and texts as any window has them; in place of its button frames one own button
    // per sub-folder of "button" (in name order), labelled by the localized text of the folder's name.
    void loadOwnLayout(const base::WString& path);
};
