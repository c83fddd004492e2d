/*
 * Hurts, holds or poisons the enemies around a fixed point of the map. The constructors store
 * centre and radius through placeArea; the lasting areas look up the enemies afresh in apply, so
 * what counts is where a unit stands at that moment. The blast does its whole work while it is
 * being constructed.
 */
#include "td/sim/TDAreaModifiers.h"

#include "td/sim/TDEnemy.h"
#include "td/sim/TDHitModifiers.h"
#include "td/TDMap.h"
#include "td/data/TDUnitProto.h"
#include "td/sim/TDWaveManager.h"

#include <algorithm>

namespace {

// Every enemy (dying ones too) within radius / 2 of the centre.
std::vector<TDEnemy*> enemiesIn(const TDMap& map, float x, float y, float radius) {
    std::vector<TDEnemy*> found;
    map.mWaves->enemiesInRadius(x, y, radius, found);
    return found;
}

void placeArea(TDModifier& modifier, float x, float y, float radius) {
    modifier.x = x;
    modifier.y = y;
    modifier.radius = radius;
}

}  // namespace

FireSplashModifier::FireSplashModifier(TDMap& map, float x, float y, float radius, float value, float duration)
    : TDModifier(map, "", value, duration, nullptr) {
    placeArea(*this, x, y, radius);
    period = 1.0f;
}

void FireSplashModifier::apply(TDEnemy* /*holder*/, float /*dt*/) {
    for (TDEnemy* enemy : enemiesIn(mMap, x, y, radius)) {
        // Dying units are in the list too, but applyDamage returns early for them.
        enemy->applyDamage(value);
    }
}

AreaDamageModifier::AreaDamageModifier(TDMap& map, float x, float y) : TDModifier(map, "", 0.0f, 1.5f, nullptr) {
    placeArea(*this, x, y, 100.0f);
    phase = kPhaseMark;
}

BlastModifier::BlastModifier(TDMap& map, float x, float y, float ammoR, float strength, const std::string& hitEffect)
    : TDModifier(map, "", 0.0f, 0.0f, nullptr) {
    placeArea(*this, x, y, ammoR);
    for (TDEnemy* enemy : enemiesIn(map, x, y, ammoR)) {
        enemy->applyDamage(strength);
    }
    if (!hitEffect.empty()) {
        startEffect(map.mSpriteEffects, hitEffect, x, y, false);
    }
}

MapImpassableArea::MapImpassableArea(TDMap& map, float x, float y, float radius, float duration)
    : TDModifier(map, "", 0.0f, duration, nullptr) {
    placeArea(*this, x, y, radius);
}

void MapImpassableArea::apply(TDEnemy* /*holder*/, float /*dt*/) {
    for (TDEnemy* enemy : enemiesIn(mMap, x, y, radius)) {
        // walkRoute covers (speed - slow) * speedFactor, so a slow equal to the speed gives a step
        // of zero. tryRaiseDead tests for the same equality, so a unit held here raises no dead
        // either.
        enemy->slow = enemy->getProto().speed;
    }
}

DotModifierArea::DotModifierArea(TDMap& map, float x, float y, float radius, float value, float duration)
    : TDModifier(map, "", value, duration, nullptr) {
    placeArea(*this, x, y, radius);
}

void DotModifierArea::apply(TDEnemy* /*holder*/, float /*dt*/) {
    for (TDEnemy* enemy : enemiesIn(mMap, x, y, radius)) {
        // A modifier without a source tower and with ability 0 counts as the poison. Without this
        // test each apply would stack another one on the same enemy.
        const bool poisoned = std::any_of(enemy->modifiers.begin(), enemy->modifiers.end(), [](const auto& modifier) {
            return modifier->source == nullptr && modifier->ability == 0;
        });
        if (!poisoned) {
            enemy->addModifier(std::make_unique<DotModifier>(mMap, value, duration));
        }
    }
}
