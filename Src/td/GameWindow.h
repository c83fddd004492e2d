#pragma once

#include "Core/Gui/BaseBoard.h"
#include "Core/Resource/ResourcePtr.h"
#include "td/hud/BoardFonts.h"

#include <array>
#include <memory>

namespace file {
class Profiles;
}

class HUDWindow;
class TDMap;

// The game's root board: it owns the level controller, holds the shared fonts, hands the frame's update,
// draw and input to the level, and draws two overlays above everything: a confirmation dialog, which takes
// the mouse from the level while it is open, and the level-name banner.
class GameWindow : public widget::BaseBoard {
public:
    // The level controller binds to the current profile of the given profiles file (the process-wide one
    // unless given).
    explicit GameWindow(file::Profiles* profiles = nullptr);
    ~GameWindow() override;

    // The board made last and still alive; null without one. Screens read the cursor from it.
    static GameWindow* current() { return sCurrent; }

    // Particles, fonts and the level controller. Always succeeds: what fails to load stays unloaded.
    QVResultEnum Init() override;

    TDMap* getMap() const { return mMap.get(); }
    // The fonts in the order of kFontFiles.
    const resource::ResourcePtr& getFont(size_t index) const { return mFonts.at(index); }
    static constexpr std::array<const char16_t*, 6> kFontFiles{board_fonts::kMain32_1, board_fonts::kMain32_2,
                                                               board_fonts::kMain42_1, board_fonts::kMain42_2,
                                                               board_fonts::kMain80,   board_fonts::kMain42_3};

    // An overlay opened while another is alive replaces it.
    void showDialog(std::unique_ptr<HUDWindow> dialog);
    void showBanner(std::unique_ptr<HUDWindow> banner);
    HUDWindow* getDialog() const { return mDialog.get(); }
    HUDWindow* getBanner() const { return mBanner.get(); }

    int getCursorX() const { return mCursorX; }
    int getCursorY() const { return mCursorY; }
    // The mean frames per second over the last full hundred frames.
    static float framesPerSecond();

    // Widget listener.
    QVResultEnum OnUpdate(float dt) override;
    QVResultEnum OnPreDraw(render::Graphics* graphics, layer::Layer* layer) override;
    QVResultEnum OnPostDraw(render::Graphics* graphics, layer::Layer* layer) override;
    // Keys and characters reach every window of the HUD stack; the cheat keys come after.
    QVResultEnum OnKeyDown(int key) override;
    QVResultEnum OnChar(char16_t character) override;

    // Mouse on the board's hit layer.
    QVResultEnum OnWidgetMouseDown(const math::Point3& point, int button) override;
    QVResultEnum OnWidgetMouseUp(const math::Point3& point, int button) override;
    QVResultEnum OnWidgetMouseMove(const math::Point3& point) override;
    QVResultEnum OnWidgetMouseDrag(const math::Point3& point) override;
    // The HUD's windows scroll with the wheel wherever the pointer is.
    QVResultEnum OnWidgetMouseWheel(const math::Point3& point, int delta) override;

private:
    void onCheatKey(int key);

    file::Profiles* mProfiles;
    std::unique_ptr<TDMap> mMap;
    std::array<resource::ResourcePtr, kFontFiles.size()> mFonts;
    std::unique_ptr<HUDWindow> mDialog;
    std::unique_ptr<HUDWindow> mBanner;
    int mCursorX = 0;
    int mCursorY = 0;
    static inline GameWindow* sCurrent = nullptr;
};
