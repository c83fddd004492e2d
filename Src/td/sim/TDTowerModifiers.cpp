/*
 * Endless effects tied to a single tower, plus one timed effect on all towers of the map. The
 * single-tower ones act through source and do nothing when it is null; none of them uses the enemy
 * passed as holder. The boosts add to tower->bonus on each call, so they rely on that bonus being
 * reset between frames and read only afterwards. The timed one also keeps a marker effect per
 * tower and takes it down itself.
 */
#include "td/sim/TDTowerModifiers.h"

#include "td/sim/TDEnemy.h"
#include "td/TDMap.h"
#include "td/sim/TDTower.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDUnitProto.h"
#include "td/sim/TDWaveManager.h"

#include <cmath>

namespace {

constexpr int kBoostSpellRecord = 3004;

// The reach of a tower's own effect: its record's r / 2 times the spot's "radius_mult" (0 when the spot
// has none, so such a tower reaches nothing).
float effectReach(const TDTower& tower) {
    // With r 200 and a factor of 1.5 the reach is 150.
    return tower.currentRecord().r / 2.0f * tower.spotValue("radius_mult");
}

float distanceBetween(const TDTower& tower, float x, float y) {
    return std::hypot(x - tower.x, y - tower.y);
}

}  // namespace

GoldIncomerModifier::GoldIncomerModifier(TDMap& map, TDTower* tower, float period)
    : TDModifier(map, "", 0.0f, kEndless, tower) {
    this->period = period;
}

void GoldIncomerModifier::apply(TDEnemy* /*holder*/, float /*dt*/) {
    if (source != nullptr) {
        source->payIncome();
    }
}

MagicTowerBoost::MagicTowerBoost(TDMap& map, TDTower* tower) : TDModifier(map, "", 0.0f, kEndless, tower) {}

void MagicTowerBoost::apply(TDEnemy* /*holder*/, float /*dt*/) {
    if (source == nullptr) {
        return;
    }
    const float reach = effectReach(*source);
    // A boost record's speed is read as a percentage: 25 gives a share of 0.25.
    const float share = source->currentRecord().speed / 100.0f;
    for (const auto& tower : mMap.mTowers) {
        const TDUnitProto& record = tower->currentRecord();
        // Boost towers are passed over, so they never strengthen each other. A tower exactly at
        // the reach still counts.
        if (tower.get() == source || record.boostTower || distanceBetween(*source, tower->x, tower->y) > reach) {
            continue;
        }
        // The share is taken of the record, not of the bonus so far, so boosts add up instead of
        // compounding: strength 40 under two shares of 0.25 gains 10 + 10.
        tower->bonus->strength += record.strength * share;
        tower->bonus->r += record.r * share;
        tower->magicBoosted = true;
    }
}

ShowInvisible::ShowInvisible(TDMap& map, TDTower* tower) : TDModifier(map, "", 0.0f, kEndless, tower) {}

void ShowInvisible::apply(TDEnemy* /*holder*/, float /*dt*/) {
    if (source == nullptr) {
        return;
    }
    const float reach = effectReach(*source);
    for (const auto& enemy : mMap.mWaves->enemies) {
        if (distanceBetween(*source, enemy->x, enemy->y) < reach) {
            enemy->invisibleTime = 0.0f;
            enemy->alphaTarget = 1.0f;
        }
    }
}

TowersBoost::TowersBoost(TDMap& map, float value, float duration) : TDModifier(map, "", value, duration, nullptr) {}

// The boosted flag stays set until this runs; the bonus itself simply stops being added.
TowersBoost::~TowersBoost() {
    for (const auto& [tower, hammer] : mHammers) {
        removeEffect(mMap.mEmitterEffects, hammer);
    }
    for (const auto& tower : mMap.mTowers) {
        tower->boosted = false;
    }
}

void TowersBoost::apply(TDEnemy* /*holder*/, float /*dt*/) {
    for (const auto& tower : mMap.mTowers) {
        const TDUnitProto& record = tower->currentRecord();
        tower->bonus->strength += record.strength * value;
        tower->bonus->r += record.r * value;
        tower->boosted = true;
        // apply runs repeatedly, so the lookup keeps it to one looping hammer per tower; a tower
        // built during the spell gets its own on the next call.
        if (mHammers.find(tower.get()) == mHammers.end()) {
            TDEmitterHandle& hammer =
                startEffect(mMap.mEmitterEffects, "hammer", tower->drawX, tower->drawY - 50.0f, true);
            hammer.speed = hammerSpeed();
            // The effect's address is kept, so it has to stay valid until removeEffect is called
            // with it.
            mHammers.emplace(tower.get(), &hammer);
        }
    }
}

void TowersBoost::onObjectRemoved(const TDTower& tower) {
    const auto hammer = mHammers.find(&tower);
    if (hammer != mHammers.end()) {
        removeEffect(mMap.mEmitterEffects, hammer->second);
        // Without the erase the destructor would remove the same effect twice, and a new tower at
        // the same address would get no hammer.
        mHammers.erase(hammer);
    }
}

// The effect plays slower when the player's upgrade lengthens the spell.
float TowersBoost::hammerSpeed() const {
    const TDUnitProto* record = mMap.mUnitDb != nullptr ? mMap.mUnitDb->find(kBoostSpellRecord) : nullptr;
    const std::unique_ptr<TDUnitProto> upgraded = mMap.makeUpgradedProto(kBoostSpellRecord);
    // Written as a negated comparison so that zero, negative and NaN speeds all end in the normal
    // rate.
    if (record == nullptr || upgraded == nullptr || !(upgraded->speed > 0.0f)) {
        return 1.0f;
    }
    // A record speed of 10 upgraded to 20 plays at 0.5.
    return record->speed / upgraded->speed;
}
