#pragma once

#include "Core/Base/WideString.h"
#include "ui/HUDOwnButtonWindow.h"

#include <memory>
#include <vector>

class TDEmitterHandle;
class TDMap;

// The title screen: the menu art of "td/main_menu" with the logo of the game's language, the menu buttons,
// a greeting with the current profile's name and four looping particle effects over everything. A click
// answers the name of the button hit; the whole band along the bottom, where the greeting is, answers
// "profile".
class HUDMainMenu : public HUDOwnButtonWindow {
public:
    static constexpr const char16_t* kLayoutPath = u"td/main_menu";
    // The menus' music, which the splash screens start.
    static constexpr const char16_t* kMusicPath = u"td/data/music/main_menu.ogg";
    static constexpr int kProfileBandTop = 721;
    static constexpr int kProfileBandBottom = 1023;

    explicit HUDMainMenu(TDMap& map);
    ~HUDMainMenu() override;

    // The particles lie over the buttons and texts.
    void draw(render::Graphics& graphics) override;
    void update(float dt) override;
    // The greeting, with the current profile's name.
    void refresh() override;
    base::WString onClick(int x, int y) override;

    std::vector<std::unique_ptr<TDEmitterHandle>> emitters;

private:
    void startEffects();

    TDMap& mMap;
};
