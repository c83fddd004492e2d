#pragma once

#include "Core/Base/WideString.h"
#include "Core/Render/Image.h"
#include "td/hud/HUDWindow.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class HUD;

// The logo screens the game opens with: each picture of "logo/logo.ini" fades in from black, holds and fades
// out again while the menu music starts; a click drops the logo on screen. After the last one the window
// closes and the main menu opens.
class TDSplashScreens : public HUDWindow {
public:
    static constexpr const char16_t* kListPath = u"logo/logo.ini";

    struct Logo {
        enum Phase : int32_t { kFadeIn = 0, kHold = 1, kFadeOut = 2, kDone = 3 };

        // One phase step at most per call, so every phase lasts at least one frame.
        void advance(float dt);
        // The black veil over the picture: opaque at the start of the fade-in and the end of the fade-out.
        float veilAlpha() const;

        render::Image picture;  // empty when it did not load: its time shows only the veil
        int32_t phase = kFadeIn;
        float time = 0.0f;
    };

    explicit TDSplashScreens(HUD& hud);
    ~TDSplashScreens() override;

    void draw(render::Graphics& graphics) override;
    void update(float dt) override;
    void onClosed() override;
    // Drops the logo on screen; "done" when that was the last one. Silent.
    base::WString onClick(int x, int y) override;

    std::vector<std::unique_ptr<Logo>> logos;
    uint32_t current = 0;

private:
    HUD& mHud;
};

// The picture names of a logo list, line by line and name by name: each line is "<unused>;<name>,<name>...",
// spaces anywhere do not count.
std::vector<base::WString> readLogoList(std::string_view text);
