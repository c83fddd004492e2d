#pragma once

#include "Core/Base/WideString.h"
#include "td/hud/HUDWindow.h"

// The localized title of an episode (0-based), from the hardcore titles in the hardcore mode.
base::WString episodeTitle(int episode, int mode);

// The banner that names the level when it starts: the episode title over the level's label and number,
// fading in, holding and fading out, then ending itself. It takes no input.
class HUDLevelName : public HUDWindow {
public:
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kHoldTime = 2.0f;
    enum Phase { kFadeIn = 0, kHold = 1, kFadeOut = 2 };

    // Episode and level from 0.
    HUDLevelName(int episode, int level, int mode);

    void draw(render::Graphics& graphics) override;
    void update(float dt) override;
    // How opaque the banner is now.
    float opacity() const;

    base::WString titleLine;
    base::WString levelLine;
    float timer = kFadeTime;
    int phase = kFadeIn;
};
