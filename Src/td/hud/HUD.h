#pragma once

#include "Core/Base/WideString.h"
#include "td/hud/HUDWindow.h"

#include <memory>
#include <vector>

class HUDSpellButton;
class TDAnimation;
class TDMap;

// The game's one root window. In a level it shows the layout "td/ui": its pictures, the speed, pause, play
// and options buttons, the status texts and the spell buttons on the layout's "spell/" slots, and a cursor
// animation while a spell waits for its target. It also keeps the stack of screens: a pushed window joins
// the stack at the end of the next update, so a screen that opens another while it runs never sees the new
// one in the middle of its own update.
class HUD : public HUDWindow {
public:
    explicit HUD(TDMap& map);
    ~HUD() override;

    // The in-level HUD unless a menu covers the level; the side art behind the menus that leave it bare.
    // The stacked windows are drawn by drawWindows.
    void draw(render::Graphics& graphics) override;
    // The frame time unscaled by the game speed.
    void update(float dt) override;
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseDown(int x, int y) override;
    void onMouseWheel(int delta) override;
    // A stacked window's button from the top down; -1 over an open stack. Otherwise an own button's index,
    // then a spell button's id, or -2 for a cooling spell under the point.
    int hitTest(int x, int y) override;
    // Only the top window sees the click. Without windows a ready spell button answers its slot's name,
    // then the own buttons answer theirs.
    base::WString onClick(int x, int y) override;

    // The screens of the menus, each with the screen state it stands for.
    void showEpisodeSelect();
    void showLevelSelect();
    void showMainMenu();
    void showShop(bool fromLevel);
    void showUnlockMessage(const std::vector<int>& unlockedIds);
    void showSplashScreens();
    void showProfiles();
    void showModalInput();
    // The texts are localized by the caller; confirming returns to returnState.
    void showModalMessage(const base::WString& caption, const base::WString& message, int returnState);
    void showModalDialog(const base::WString& caption, const base::WString& message, int returnState);

    // Joins the stack at the end of the next update.
    void pushWindow(std::unique_ptr<HUDWindow> window);
    // Takes the top window off the stack at once, without its onClosed. It is deleted at the start of the
    // next update: the window may still be running the click that closed it.
    void popWindow();
    void refreshTop();
    // Bottom to top, the stacked windows of that draw layer.
    void drawWindows(render::Graphics& graphics, int layer);
    void sendChar(int character);
    void sendKeyDown(int key);
    void resetOpenTimer();
    // Takes every stacked and pending window away without its onClosed (a level restart); they are
    // deleted at the start of the next update, as popped ones are.
    void clearWindows();
    HUDWindow* topWindow() const;

    // The next level of the episode, or the episode select after its last one.
    void playNextLevel();
    // A button for that spell on the next free slot, when the spell sheet has it and it is unlocked in
    // this level.
    void addSpellButton(int spellId);
    // Disarms the armed spell with them.
    void deleteSpellButtons();
    void resetSpellCooldowns();

    void updateManaText();
    void updateWavesText();
    void updateCoinsText();
    void updateCrystalsText();

    std::vector<std::unique_ptr<TDFrameEntry>> spellSlots;
    std::unique_ptr<TDAnimation> spellCursor;
    int32_t shopBlock = 0;
    int32_t tutorialLock = 0;
    std::vector<std::unique_ptr<HUDWindow>> windows;
    std::vector<std::unique_ptr<HUDWindow>> pendingWindows;
    std::vector<std::unique_ptr<HUDSpellButton>> hudButtons;

private:
    // Until a screen's class exists its show function leaves the game where it is.
    void screenMissing(const char16_t* screen) const;
    void buildLayout(file::ImageContainer& layout);
    void deletePopped();

    TDMap& mMap;
    // Popped windows, deleted at the start of the next update.
    std::vector<std::unique_ptr<HUDWindow>> mPopped;
};
