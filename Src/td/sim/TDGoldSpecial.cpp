/*
 * Moves a collectible along a curve whose parameter is `time`, which also serves as the clock of
 * each state. Dropping runs it from p0 to p2, lying lets it grow past 1 so the piece rests on p2,
 * and collecting reuses the same curve with new ends.
 */
#include "td/sim/TDGoldSpecial.h"

#include "Core/Math/Random.h"
#include "Core/Render/Graphics.h"
#include "td/data/TDBezier.h"

namespace {

constexpr float kShadowFadeStart = 0.8f;
constexpr float kShadowBelow = 5.0f;

}  // namespace

void TDGoldSpecial::update(float dt) {
    if (animation != nullptr) {
        animation->advance(dt);
    }
    switch (state) {
        case kDropping:
            time += dt;
            if (time > 1.0f) {
                time = 1.0f;
                state = kLying;
            }
            break;
        case kLying:
            time += dt;
            break;
        case kCollected:
            // Five times faster than the drop: from -0.5 it waits 0.1 s, then flies for 0.2 s.
            time += 5.0f * dt;
            if (time > 1.0f) {
                alive = 0;
            }
            break;
        default:
            break;
    }
    updatePosition();
}

void TDGoldSpecial::setState(int s) {
    if (s == kCollected) {
        // A negative time holds the piece at p0 for a random moment, so pieces collected together
        // do not fly as one.
        time = -math::Random();
        // The old end must be copied to p0 before the counter overwrites it.
        p0x = p2x;
        p0y = p2y;
        p2x = kCounterX;
        p2y = kCounterY;
    }
    state = s;
}

void TDGoldSpecial::updatePosition() {
    if (time < 0.0f) {
        x = p0x;
        y = p0y;
    } else if (time > 1.0f) {
        x = p2x;
        y = p2y;
    } else {
        const math::Point2 p = bezierPoint({p0x, p0y}, {p1x, p1y}, {p2x, p2y}, time);
        x = p.x;
        y = p.y;
    }
}

void TDGoldSpecial::draw(render::Graphics& graphics) {
    updatePosition();
    float shadowAlpha = 0.0f;
    if (state == kDropping && time > kShadowFadeStart && time < 1.0f) {
        // At time 0.9 the shadow is half visible. Once collected it stays at zero, because p2 is
        // then the counter.
        shadowAlpha = (time - kShadowFadeStart) / (1.0f - kShadowFadeStart);
    } else if (state == kLying) {
        shadowAlpha = 1.0f;
    }
    if (shadowAlpha > 0.0f && shadow != nullptr) {
        graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, shadowAlpha);
        drawImageCentred(graphics, shadow->image, p2x, p2y + kShadowBelow);
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    if (animation != nullptr) {
        animation->draw(graphics, x, y, 0.0f);
    }
}
