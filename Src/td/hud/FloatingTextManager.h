#pragma once

#include "Core/Base/WideString.h"
#include "Core/Render/Image.h"
#include "Core/Resource/ResourcePtr.h"

#include <array>
#include <memory>
#include <vector>

namespace render {
class Graphics;
}

// A short-lived popup over the battlefield: an icon and a text, rising 15 pixels per second and fading out
// over the last quarter second of its life.
struct FloatingText {
    void update(float dt);
    // The icon centred on the position, the text at three quarters size beside it, in the current font.
    void draw(render::Graphics& graphics) const;
    // The opacity at the current age.
    float alpha() const;

    bool alive = true;
    render::Image icon;  // empty for none
    base::WString text;
    float x = 0.0f;
    float y = 0.0f;
    int kind = 0;
    float lifetime = 0.75f;
    float age = 0.0f;
    float velocityX = 0.0f;
    float velocityY = -1.0f;
};

// The floating texts of the level. Its icons are frames of the group "td/ui", so it is made once the
// interface pictures ("td/data/ui_parts") are loaded.
class FloatingTextManager {
public:
    // The icons of the kinds.
    static constexpr int kImmune = 2;
    static constexpr int kMoney = 4;
    // A tower's upgrade report: no icon, a longer life.
    static constexpr int kUpgradeInfo = 5;

    FloatingTextManager();

    // A new text with an empty string and the icon of its kind: 0 and 1 the icons of those slots, kImmune
    // "ui/immune", kMoney "ui/money", any other kind none. The caller fills in the text.
    FloatingText& add(float x, float y, int kind);
    void update(float dt);
    // Every text, in "main_32_2".
    void draw(render::Graphics& graphics) const;
    void clear();

    const std::vector<std::unique_ptr<FloatingText>>& texts() const { return mTexts; }

private:
    std::array<render::Image, 4> mIcons;  // slots 0 and 1 stay empty
    resource::ResourcePtr mFont;
    std::vector<std::unique_ptr<FloatingText>> mTexts;
};
