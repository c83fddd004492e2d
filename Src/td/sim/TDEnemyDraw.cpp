/*
 * Turns an enemy's position, facing, fade and state into pictures in two separate passes. draw
 * hands the shadow and the sprite to the depth-sorted queue, with the unit's y as their key.
 * drawOverlay paints the health bar and the debug marks straight to the graphics, and it puts the
 * shader mode and tint back as it found them. Neither pass changes the enemy itself, but
 * shownFrame may take a number from the map's random source.
 */
#include "td/sim/TDEnemy.h"

#include "Core/Base/Format.h"
#include "td/sprites/TDFrameEntry.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "td/data/TDUnitProto.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/TDDrawQueue.h"
#include "td/sprites/TDImageGroup.h"
#include "td/TDMap.h"

#include <algorithm>

namespace {

constexpr float kShadowSide = 5.0f;
constexpr float kShadowBelow = 15.0f;
constexpr float kBarAbove = 0.75f;

// Keeps the red, green and blue of `argb`; its own alpha is replaced, not multiplied.
math::Point4 colorOf(uint32_t argb, float alpha) {
    math::Point4 color = math::Point4::FromARGB(argb);
    color.a = alpha;
    return color;
}

}  // namespace

const TDFrameEntry* TDEnemy::shownFrame() const {
    const TDUnitProto& record = getProto();
    if (state != kBeamHeld || record.ice || record.stone || record.imageGroup == nullptr) {
        return currentFrame;
    }
    const TDFrameList& death = record.imageGroup->frames("death");
    if (death.empty()) {
        return currentFrame;
    }
    // Picks again on each call, so a held unit flickers between frames 1 and 2. The index is
    // capped at the last frame: a list of two gives frame 1 both times, a list of one gives frame
    // 0.
    const size_t pick = mMap.mLookRandom.Next() < 0.5f ? 1 : 2;
    return death[std::min(pick, death.size() - 1)].get();
}

void TDEnemy::draw(TDDrawQueue& queue) const {
    if (state == kDead) {
        return;
    }
    const TDUnitProto& record = getProto();
    const float shown = fade * alpha;
    const bool upperList = upper != 0.0f || flies();
    if (!shadow.IsEmpty()) {
        math::Transform2D at;
        // The shadow shifts towards the side the unit faces. It is queued before the image group
        // is checked, so it does not depend on the sprite.
        at.Translate(x + (facingLeft ? -kShadowSide : kShadowSide), y + kShadowBelow);
        // Queued first with the unit's key: it stays under its unit.
        queue.add(shadow, at, {1.0f, 1.0f, 1.0f, shown}, y, true);
    }
    const TDImageGroup* group = record.imageGroup;
    if (group == nullptr) {
        return;
    }
    const math::Point4 color = colorOf(record.fillColor, shown);
    const TDFrameEntry* frame = shownFrame();
    if (frame == nullptr) {
        // A group of one plain picture.
        math::Transform2D at;
        // Drawn at half size; scaling comes before the move so that x and y are not halved too.
        at.Scale(0.5f, 0.5f);
        at.Translate(x, y);
        queue.add(group->picture, at, color, y, upperList);
        return;
    }
    // The art faces left; the frame keeps its offset from the anchor on the side the unit faces.
    const math::Point2 anchor = group->anchor();
    // A frame centred 10 right of the anchor is drawn 10 right of x when facing left and 10 left
    // of it when facing right, matching the mirrored picture.
    const float side = facingLeft ? 1.0f : -1.0f;
    math::Transform2D at;
    // Rotated before it is moved, so a shot-down flyer spins in place and not around the map's
    // origin.
    if (state == kDying && flies()) {
        at.RotateDegrees(spinAngle);
    }
    at.Translate(x + side * (frame->centerX() - anchor.x), y + fallOffset + frame->centerY() - anchor.y);
    // The key is y without fallOffset: a falling unit keeps its depth among the others.
    queue.add(frame->image, at, color, y, upperList, !facingLeft);
}

void TDEnemy::drawOverlay(render::Graphics& graphics, const render::Image& bar) const {
    const float maximum = maxHealth();
    // A unit at full or zero health shows no bar, even while healthBarTime runs.
    const bool barShown = healthBarTime > 0.0f && !isDying() && health != 0.0f && health != maximum;
    if (barShown && !bar.IsEmpty()) {
        const float fraction = maximum > 0.0f ? std::clamp(health / maximum, 0.0f, 1.0f) : 0.0f;
        // Opaque down to half a second, then fading: 0.25 s gives an alpha of 0.5.
        const float alphaShown = std::min(1.0f, 2.0f * healthBarTime);
        const float barY = y - kBarAbove * height;
        const float halfWidth = static_cast<float>(bar.GetWidth()) / 2.0f;
        // The bar's picture gives the shape, the colours are painted over it.
        const int shaderMode = graphics.GetShaderMode();
        const float tintAmount = graphics.GetTintAmount();
        graphics.SetShaderMode(render::SHADER_MODE_TINT);
        graphics.SetTintAmount(1.0f);
        // Red covers the full width first; the green part is laid over it, so lost health stays
        // red.
        graphics.SetColorRGBA(1.0f, 0.0f, 0.0f, alphaShown);
        drawImageCentred(graphics, bar, x, barY);
        // What is left, from the bar's left end.
        graphics.SetColorRGBA(0.0f, 1.0f, 0.0f, alphaShown);
        math::Transform2D left;
        left.Scale(fraction, 1.0f);
        // Scaling shrinks the bar about its centre, so it is moved back to the left end. With a
        // width of 40 and a quarter left, the centre moves 15 left and green covers x - 20 to x -
        // 10.
        left.Translate(x - halfWidth * (1.0f - fraction), barY);
        drawImageCentred(graphics, bar, left);
        graphics.SetTintAmount(tintAmount);
        graphics.SetShaderMode(shaderMode);
    }
    if (mMap.mDebugUnits) {
        drawDebug(graphics);
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void TDEnemy::drawDebug(render::Graphics& graphics) const {
    const TDHitRect rect = hitRect();
    const float left = rect.x - rect.width / 2.0f;
    const float top = rect.y - rect.height / 2.0f;
    const float right = left + rect.width;
    const float bottom = top + rect.height;
    graphics.SetColorRGBA(1.0f, 1.0f, 0.0f, 1.0f);
    graphics.DrawLine({left, top}, {right, top});
    graphics.DrawLine({right, top}, {right, bottom});
    graphics.DrawLine({right, bottom}, {left, bottom});
    graphics.DrawLine({left, bottom}, {left, top});
    const resource::ResourcePtr font = board_fonts::get(board_fonts::kMain32_1);
    if (auto* face = font.As<render::Font>(); face != nullptr && face->IsLoaded()) {
        graphics.SetFont(face);
        // Both numbers are cut to whole ones, so a unit with 0.6 health left reads 0.
        auto text = graphics.DrawText(base::FormatString(u"%d/%d", static_cast<int>(health), static_cast<int>(maxHealth())));
        text.Translate(x, y);
    }
}
