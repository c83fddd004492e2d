/*
 * Gives the timed effects on enemies their actions; the base class's update decides when apply
 * runs. Slowing effects write the enemy's `slow`, which lasts one frame, so they keep the
 * every-frame period and write it again each time. The teleport adds phases on top: 0 holds the
 * enemy, 1 makes the jump, 2 lets the portals linger.
 */
#include "td/sim/TDHitModifiers.h"

#include "td/SoundTags.h"
#include "td/sprites/TDAnimatedSprite.h"
#include "td/sim/TDEnemy.h"
#include "td/TDMap.h"
#include "td/data/TDPoint.h"
#include "td/sim/TDTower.h"
#include "td/data/TDUnitProto.h"

namespace {

constexpr float kHitEffectTime = 3.0f;

// Hold and stun take their share of the speed the unit walks with, so that a held unit of any tier stands.
void slowDown(TDEnemy& enemy, float share) {
    // This sets the value and does not add to it: of several slowing effects in one frame, the
    // last to run counts.
    enemy.slow = enemy.getProto().speed * share;
}

}  // namespace

DotModifier::DotModifier(TDMap& map, TDTower* source) : TDModifier(map, "health", 0.5f, 2.0f, source) {
    // Within 2 s this acts twice, shortly after 0.9 s and 1.8 s, for 1 health in total.
    period = 0.9f;
}

DotModifier::DotModifier(TDMap& map, float value, float duration) : TDModifier(map, "", value, duration, nullptr) {
    period = 1.0f;
}

void DotModifier::apply(TDEnemy* holder, float /*dt*/) {
    if (holder == nullptr) {
        return;
    }
    holder->applyDamage(value);
    auto sprite = std::make_unique<TDAnimatedSprite>(u"td/mob_dot");
    sprite->x = holder->x;
    sprite->y = holder->y;
    mMap.mDecals.push_back(std::move(sprite));
}

StunModifier::StunModifier(TDMap& map, TDTower* source, float value, float duration)
    : TDModifier(map, "speed", value, duration, source) {}

void StunModifier::apply(TDEnemy* holder, float /*dt*/) {
    if (holder != nullptr) {
        slowDown(*holder, 0.5f);
    }
}

HoldModifier::HoldModifier(TDMap& map, TDTower* source) : TDModifier(map, "speed", 0.5f, kHitEffectTime, source) {}

void HoldModifier::apply(TDEnemy* holder, float /*dt*/) {
    if (holder != nullptr) {
        slowDown(*holder, 1.0f);
    }
}

HoldAndTeleport::HoldAndTeleport(TDMap& map, TDTower* source) : TDModifier(map, "", 0.0f, kHitEffectTime, source) {}

// The start portal stays open after the jump and is closed here; this also covers an effect
// removed before its jump.
HoldAndTeleport::~HoldAndTeleport() {
    closePortal(mStartPortal);
    closePortal(mLocalPortal);
}

void HoldAndTeleport::update(TDEnemy* holder, float dt) {
    TDModifier::update(holder, dt);
    // The base has just ended the hold. The effect is revived once, so that the next update calls
    // apply in phase 1 and makes the jump.
    if (!active && phase == 0) {
        active = true;
        phase = 1;
    }
}

void HoldAndTeleport::apply(TDEnemy* holder, float /*dt*/) {
    if (holder == nullptr) {
        return;
    }
    // A unit that dies while held stays dead: bringing it back would pay and explode twice.
    if (holder->isDying()) {
        active = false;
        // Phase 2 keeps update from reviving the effect, which it does only in phase 0.
        phase = 2;
        return;
    }
    switch (phase) {
        case 0:
            showPortals(*holder);
            slowDown(*holder, 1.0f);
            break;
        case 1:
            teleport(*holder);
            phase = 2;
            // The clock restarts before the base checks for expiry, which gives the effect another
            // 0.5 s.
            total = 0.0f;
            duration = 0.5f;
            break;
        default:
            showPortals(*holder);
            break;
    }
}

void HoldAndTeleport::showPortals(TDEnemy& holder) {
    const float remaining = duration - total;
    // In a 3 s hold the local portal opens after 1 s and the start portal after 2 s. After the
    // jump the local one is null again, so another opens where the enemy arrived.
    if (remaining < 1.0f && mStartPortal == nullptr && !holder.route.empty()) {
        if (const TDPoint* start = mMap.findPoint(holder.route.front())) {
            mStartPortal = &startEffect(mMap.mSpriteEffects, "portal_1", start->x, start->y, true);
        }
    }
    if (remaining < 2.0f && mLocalPortal == nullptr) {
        mLocalPortal = &startEffect(mMap.mSpriteEffects, "portal_1", holder.x, holder.y - 15.0f, true);
    }
}

void HoldAndTeleport::teleport(TDEnemy& holder) {
    // Saved first, because the burst belongs where the enemy vanished and the return moves it.
    const float oldX = holder.x;
    const float oldY = holder.y;
    holder.returnToRouteStart();
    vx::SoundTags::instance()->play(u"teleportEnemy");
    if (source != nullptr) {
        source->clearTarget();
    }
    startEffect(mMap.mSpriteEffects, "blow_bub", oldX, oldY, false);
    closePortal(mLocalPortal);
}

void HoldAndTeleport::closePortal(TDEmitterHandle*& portal) {
    if (portal != nullptr) {
        portal->interrupt();
        portal = nullptr;
    }
}
