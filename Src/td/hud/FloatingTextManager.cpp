/*
 * Runs the short-lived popups of a level: add hands out a new one for the caller to fill in,
 * update ages and moves them and drops the expired, and draw paints the rest. The manager sets the
 * font once per draw and the popups rely on it. Each popup has its own allocation, so the
 * reference from add outlives further adds, but not the update that drops the popup, nor clear.
 */
#include "td/hud/FloatingTextManager.h"

#include "Core/Base/Log.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/TDResources.h"

#include <algorithm>

namespace {

constexpr float kRisePerSecond = 15.0f;
constexpr float kFadeTime = 0.25f;
constexpr float kTextScale = 0.75f;
constexpr float kTextGap = 14.0f;

render::Image uiIcon(const char16_t* frameName) {
    if (const TDFrameEntry* frame = TDResources::instance()->findFrame(u"td/ui", frameName, "")) {
        return frame->image;
    }
    // A missing frame is only logged; popups of that kind then show their text without an icon.
    QV_LOG(u"floating texts: no frame '%s' in 'td/ui'\n", frameName);
    return {};
}

}  // namespace

void FloatingText::update(float dt) {
    if (!alive) {
        return;
    }
    age += dt;
    // Velocity is a factor on the rise speed: at the default velocityY of -1, a step of 0.1
    // seconds moves y by -1.5.
    x += dt * velocityX * kRisePerSecond;
    y += dt * velocityY * kRisePerSecond;
    alive = age < lifetime;
}

float FloatingText::alpha() const {
    // With the default lifetime of 0.75 a popup is opaque up to age 0.5; at age 0.65 it has 0.1 /
    // 0.25 = 0.4 left.
    return lifetime - kFadeTime < age ? std::clamp((lifetime - age) / kFadeTime, 0.0f, 1.0f) : 1.0f;
}

void FloatingText::draw(render::Graphics& graphics) const {
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, alpha());
    if (!icon.IsEmpty()) {
        auto picture = graphics.DrawImage(icon);
        picture->mHAlign = render::ALIGN_CENTER;
        picture->mVAlign = render::ALIGN_CENTER;
        picture.Translate(x, y);
    }
    if (!text.empty()) {
        math::Transform2D placed;
        placed.Scale(kTextScale, kTextScale);
        // Translating after scaling keeps the gap at its full 14 pixels.
        placed.Translate(x + kTextGap, y);
        auto line = graphics.DrawText(text);
        line->mHAlign = render::ALIGN_START;
        line->mVAlign = render::ALIGN_CENTER;
        line.Transform(placed);
    }
    // Restores opaque white, so the fade does not leak into later drawing.
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

FloatingTextManager::FloatingTextManager()
    : mIcons{render::Image{}, render::Image{}, uiIcon(u"ui/immune"), uiIcon(u"ui/money")},
      mFont(board_fonts::get(board_fonts::kMain32_2)) {}

FloatingText& FloatingTextManager::add(float x, float y, int kind) {
    auto text = std::make_unique<FloatingText>();
    text->x = x;
    text->y = y;
    text->kind = kind;
    // The kinds are not the icon slots: kMoney takes slot 3, and kinds without an icon take none.
    switch (kind) {
        case 0:
        case 1:
        case kImmune:
            text->icon = mIcons[static_cast<size_t>(kind)];
            break;
        case kMoney:
            text->icon = mIcons[3];
            break;
        default:
            break;
    }
    mTexts.push_back(std::move(text));
    return *mTexts.back();
}

void FloatingTextManager::update(float dt) {
    for (auto& text : mTexts) {
        text->update(dt);
    }
    std::erase_if(mTexts, [](const std::unique_ptr<FloatingText>& text) { return !text->alive; });
}

void FloatingTextManager::draw(render::Graphics& graphics) const {
    graphics.SetFont(mFont.As<render::Font>());
    for (const auto& text : mTexts) {
        text->draw(graphics);
    }
}

void FloatingTextManager::clear() {
    mTexts.clear();
}
