/*
 * Draws one spell's icon and runs its cooldown through the base's `state` and `time`.
 * startCooldown fills the timer, update drains it, and at zero finishCooldown clears the state and
 * starts a spark that update drops once it has played. While the state is set hitReady refuses the
 * pointer, though hitTest and hover still answer.
 */
#include "td/hud/HUDSpellButton.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Format.h"
#include "Core/Base/Log.h"
#include "Core/Math/RectF.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "td/TDMap.h"
#include "td/data/TDSpellTable.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDUnitProto.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/TDEmitterHandle.h"
#include "td/sprites/TDFrameEntry.h"
#include "td/sprites/TDResources.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShrinkRate = 0.5f;
constexpr float kGrowRate = 1.0f;
const char* const kSparkEffect = "blik_6";

render::Image loadIcon(const std::string& path) {
    return TDResources::instance()->loadImage(base::ToWideString(path), nullptr);
}

}  // namespace

HUDSpellButton::HUDSpellButton(TDMap& map, int spellId)
    : mMap(map), mSpellId(spellId), mDigitFont(board_fonts::get(board_fonts::kMain32_2)) {
    const TDSpellInfo* info = map.mSpells.find(spellId);
    if (info == nullptr) {
        QV_LOG(u"hud: spell %d has no row in the spell sheet\n", spellId);
        // The proto id stays 0 and both pictures stay empty, so hasIcon is false from here on.
        return;
    }
    mProtoId = info->protoId;
    mIcon = loadIcon(info->iconPath);
    mIconInactive = loadIcon(info->iconInactivePath);
    // hitTest and draw divide by the icon's width, so a width of zero counts as no icon. Releasing
    // the picture makes hasIcon fail, which is the test both of them start with.
    if (mIcon.IsEmpty() || mIcon.GetWidth() <= 0) {
        QV_LOG(u"hud: spell %d has no icon '%s'\n", spellId, base::ToWideString(info->iconPath));
        mIcon.Release();
    }
}

HUDSpellButton::~HUDSpellButton() = default;

// A missing record gives 0, and a cast then starts a timer that the next update ends at once.
float HUDSpellButton::cooldown(bool upgraded) const {
    if (upgraded) {
        const auto record = mMap.makeUpgradedProto(mProtoId);
        return record != nullptr ? record->cooldown : 0.0f;
    }
    const TDUnitProto* record = mMap.mUnitDb != nullptr ? mMap.mUnitDb->find(mProtoId) : nullptr;
    return record != nullptr ? record->cooldown : 0.0f;
}

void HUDSpellButton::startCooldown() {
    state = 1;
    time = cooldown(true);
}

void HUDSpellButton::finishCooldown() {
    time = 0.0f;
    state = 0;
    // A spark that is still playing is reused and started again. It gets the button's position of
    // this moment and does not follow later moves.
    if (mSpark == nullptr) {
        mSpark = std::make_unique<TDEmitterHandle>(kSparkEffect);
    }
    mSpark->setPosition(centerX + offset, centerY);
    mSpark->start();
}

void HUDSpellButton::update(float dt) {
    if (state != 0) {
        // With dt 0.02 and a game speed of 2 this takes 0.04 seconds off; at speed 0 the cooldown
        // stands still.
        time -= dt * mMap.mSpeed;
        if (time <= 0.0f) {
            finishCooldown();
        }
    }
    hoverScale = easeHoverScale(hoverScale, hovered != 0, dt, kShrinkRate, kGrowRate);
    // This comes after the cooldown step, so a spark started above already advances in the same
    // frame.
    if (mSpark != nullptr) {
        mSpark->update(dt);
        if (!mSpark->isPlaying()) {
            mSpark.reset();
        }
    }
}

bool HUDSpellButton::hitTest(int x, int y) {
    if (!hasIcon()) {
        return false;
    }
    const float halfWidth = kIconWidth / 2.0f;
    // The height follows the icon's proportions at the fixed width: a 140 by 100 icon is shown 70
    // by 50 and is hit up to 35 sideways and 25 up or down from its centre.
    const float halfHeight =
        kIconWidth * static_cast<float>(mIcon.GetHeight()) / static_cast<float>(mIcon.GetWidth()) / 2.0f;
    const float dx = std::fabs(static_cast<float>(x) - (centerX + offset));
    const float dy = std::fabs(static_cast<float>(y) - centerY);
    return dx <= halfWidth && dy <= halfHeight;
}

bool HUDSpellButton::hitReady(int x, int y) {
    return state == 0 && hitTest(x, y);
}

void HUDSpellButton::onMouseMove(int x, int y) {
    hovered = hitTest(x, y) ? 1 : 0;
}

float HUDSpellButton::overlayFraction() const {
    // The timer starts from the upgraded cooldown but is measured against the plain one: with 20
    // seconds plain and 15 upgraded the cover starts at 0.75. A plain cooldown of 0 counts as
    // fully covered while time is left.
    const float total = cooldown(false);
    if (time <= 0.0f) {
        return 0.0f;
    }
    return total > 0.0f ? std::clamp(time / total, 0.0f, 1.0f) : 1.0f;
}

int HUDSpellButton::countdownNumber(float remaining) {
    // The cast drops the fraction, so 4.2 seconds left show 5 and 0.3 show 1; the count does not
    // reach 0 while time remains.
    return static_cast<int>(remaining + 1.0f);
}

const render::Image& HUDSpellButton::picture() const {
    const bool waitsForTower = mSpellId == kRallySpellId && mMap.mTowers.empty() && !mIconInactive.IsEmpty();
    return waitsForTower ? mIconInactive : mIcon;
}

void HUDSpellButton::draw(render::Graphics& graphics) {
    if (!hasIcon()) {
        return;
    }
    // The factor comes from the active icon and is used for the inactive picture too, so the cover
    // fits exactly only when both pictures have the same size.
    const float s = kIconWidth / static_cast<float>(mIcon.GetWidth());
    const float x = centerX + offset;
    math::Transform2D placed;
    placed.Scale(hoverScale, hoverScale);
    placed.Scale(s, s);
    placed.Translate(x, centerY);
    {
        auto icon = graphics.DrawImage(picture());
        icon->mHAlign = render::ALIGN_CENTER;
        icon->mVAlign = render::ALIGN_CENTER;
        icon.Transform(placed);
    }
    if (time > 0.0f && !mIconInactive.IsEmpty()) {
        const float width = static_cast<float>(mIconInactive.GetWidth());
        const float height = static_cast<float>(mIconInactive.GetHeight());
        // The strip is cut from the top of the inactive picture and drawn at the same factor, so
        // its lower edge climbs as time runs out. It leaves out hoverScale, which changes the icon
        // alone.
        const float covered = height * overlayFraction();
        const float left = x - static_cast<float>(mIcon.GetWidth()) * s / 2.0f;
        const float top = centerY - static_cast<float>(mIcon.GetHeight()) * s / 2.0f;
        graphics.DrawImagePartStretched(mIconInactive, {0.0f, 0.0f, width, covered},
                                        {left, top, width * s, covered * s});
        if (auto* font = mDigitFont.As<render::Font>()) {
            graphics.SetFont(font);
            auto digit = graphics.DrawText(base::FormatString(u"%d", countdownNumber(time)));
            digit->mHAlign = render::ALIGN_CENTER;
            digit->mVAlign = render::ALIGN_CENTER;
            digit.Translate(left + width * s / 2.0f, top + height * s / 2.0f);
        }
    }
    if (mSpark != nullptr) {
        mSpark->draw(graphics);
    }
}
