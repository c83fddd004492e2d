/*
 * Keeps two clocks per effect: the sprite's own time decides life and fade, while the animation's
 * time picks the frame, and both advance by the same played step. An update first uses up the
 * delay. Drawing and queueing wait for a delay below 0, so even an undelayed sprite appears only
 * after its first update with a positive step.
 */
#include "td/sprites/TDAnimatedSprite.h"

#include "Core/Render/Graphics.h"
#include "td/sim/TDEnemy.h"

#include <algorithm>

namespace {

constexpr float kFadeTime = 0.2f;

}  // namespace

TDAnimatedSprite::TDAnimatedSprite(const base::WString& groupName) : animation(groupName, "") {
    animation.frameRate = 20.0f;
}

void TDAnimatedSprite::update(float dt) {
    const bool waited = delay > 0.0f;
    delay -= dt;
    if (delay > 0.0f) {
        return;
    }
    // Only the part of the step after the delay ran out counts.
    const float played = waited ? -delay : dt;
    time += played;
    const float frames = static_cast<float>(animation.frameCount());
    // The end comes one frame early: ten frames at 20 per second end once time passes 0.45, before
    // the animation wraps at 0.5. An empty list ends a one-shot at its first played step.
    if (frames - 1.0f < time * animation.frameRate) {
        if (loop) {
            // The delay has run out (it stays below 0): the sprite goes on showing through the wrap.
            time -= frames / animation.frameRate;
        } else {
            alive = false;
        }
    }
    animation.advance(played);
}

float TDAnimatedSprite::duration() const {
    return static_cast<float>(animation.frameCount()) / animation.frameRate;
}

math::Point2 TDAnimatedSprite::position() const {
    return follow != nullptr ? math::Point2{follow->x, follow->y} : math::Point2{x, y};
}

void TDAnimatedSprite::draw(render::Graphics& graphics) {
    if (delay >= 0.0f) {
        return;
    }
    const float left = duration() - time;
    // With 0.1 s left the alpha is 0.5.
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, left < kFadeTime ? std::max(left, 0.0f) / kFadeTime : 1.0f);
    const math::Point2 at = position();
    animation.draw(graphics, at.x, at.y, 0.0f);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void TDAnimatedSprite::queue(TDFrameList& drawList) {
    if (delay >= 0.0f) {
        return;
    }
    const math::Point2 at = position();
    if (const TDFrameEntry* frame = animation.currentFrame(at.x, at.y, 0.0f)) {
        auto entry = std::make_unique<TDFrameEntry>(*frame);
        entry->depthKey = at.y;
        drawList.push_back(std::move(entry));
    }
}

void updateSprites(TDSpriteList& list, float dt) {
    for (auto& sprite : list) {
        sprite->update(dt);
    }
    std::erase_if(list, [](const std::unique_ptr<TDAnimatedSprite>& sprite) { return !sprite->isAlive(); });
}

void removeSprite(TDSpriteList& list, const TDAnimatedSprite* sprite) {
    // Only addresses are compared, so an unknown pointer changes nothing.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [sprite](const std::unique_ptr<TDAnimatedSprite>& s) { return s.get() == sprite; });
    if (found != list.end()) {
        list.erase(found);
    }
}
