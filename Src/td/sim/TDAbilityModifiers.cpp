/*
 * Implements what enemies with special abilities do each time their modifier acts: haste, hide or
 * heal units, or open a portal. Each apply first rejects a missing or dying holder, and the
 * healing and summoning ones also a slowed holder. Area abilities share one neighbour search over
 * the wave manager's enemies and write their effect straight into the enemies found. Healers and
 * shamans also switch the holder to its special state, but only when the action really happens.
 */
#include "td/sim/TDAbilityModifiers.h"

#include "Core/Base/Log.h"
#include "td/sprites/TDAnimatedSprite.h"
#include "td/sim/TDEnemy.h"
#include "td/TDMap.h"
#include "td/sim/TDShamanPortal.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDUnitProto.h"
#include "td/sim/TDWaveManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kInvisibleTime = 2.0f;
constexpr float kInvisibleAlpha = 0.4f;
constexpr float kHasteFactor = 2.0f;
constexpr float kHasteTime = 5.0f;

// Every enemy but the holder strictly closer than the holder's ability radius.
template <class Fn>
void forNeighbours(TDMap& map, const TDEnemy& holder, Fn&& fn) {
    const float reach = holder.getProto().r;
    // The list is walked while fn runs, so fn must not add or remove enemies.
    for (const auto& other : map.mWaves->enemies) {
        // The distance runs between the units' positions and must be below r: with r 100, an enemy
        // at exactly 100 is left out.
        if (other.get() != &holder && std::hypot(other->x - holder.x, other->y - holder.y) < reach) {
            fn(*other);
        }
    }
}

// The time is set, not added, so hiding an enemy that is already hidden restarts its 2 seconds.
void hide(TDEnemy& enemy) {
    enemy.invisibleTime = kInvisibleTime;
    enemy.alphaTarget = kInvisibleAlpha;
}

// Heals a tenth of the maximum health, never beyond it; false when the unit is not hurt.
bool heal(TDEnemy& enemy) {
    const float max = enemy.maxHealth();
    if (!(enemy.health < max)) {
        return false;
    }
    // Negative damage raises the health and may overshoot, hence the limit on the next line: at
    // 195 of 200 a heal of 20 would end at 215 and is cut to 200.
    enemy.applyDamage(-max / 10.0f);
    enemy.health = std::min(enemy.health, max);
    return true;
}

void startSpecial(TDEnemy& enemy) {
    enemy.state = TDEnemy::kSpecial;
    // Starts the special animation from its beginning instead of at the time the previous one had
    // reached.
    enemy.animTime = 0.0f;
}

}  // namespace

TDAbilityModifier::TDAbilityModifier(TDMap& map, float period) : TDModifier(map, "", 0.0f, kEndless, nullptr) {
    ability = 1;
    this->period = period;
}

void HasteAreaModifier::apply(TDEnemy* holder, float /*dt*/) {
    if (holder == nullptr || holder->isDying()) {
        return;
    }
    forNeighbours(mMap, *holder, [](TDEnemy& other) {
        // Both values are assigned, so several hasteners in reach do not multiply: the factor
        // stays 2 and the 5 seconds start over.
        other.speedFactorTarget = kHasteFactor;
        other.speedEffectTime = kHasteTime;
    });
}

void InvisibleAreaModifier::apply(TDEnemy* holder, float /*dt*/) {
    if (holder == nullptr || holder->isDying()) {
        return;
    }
    forNeighbours(mMap, *holder, hide);
}

InvisibleModifier::InvisibleModifier(TDMap& map, float period) : TDAbilityModifier(map, period) {
    // The first action comes with the first update after the spawn.
    accumulator = std::max(period, 0.0f);
}

void InvisibleModifier::apply(TDEnemy* holder, float /*dt*/) {
    if (holder != nullptr && !holder->isDying()) {
        hide(*holder);
    }
}

void RegenModifier::apply(TDEnemy* holder, float /*dt*/) {
    // Any slow other than exactly 0 stops the healing. The result of heal is ignored, as
    // regeneration has no pose or sprite to trigger.
    if (holder != nullptr && holder->slow == 0.0f && !holder->isDying()) {
        heal(*holder);
    }
}

void HealerModifier::apply(TDEnemy* holder, float /*dt*/) {
    if (holder == nullptr || holder->slow != 0.0f || holder->isDying()) {
        return;
    }
    bool healed = false;
    forNeighbours(mMap, *holder, [&](TDEnemy& other) {
        // The dying check comes first so that heal never raises the health of a dying enemy. An
        // unhurt one gets no sprite and does not count as healed.
        if (other.isDying() || !heal(other)) {
            return;
        }
        auto sprite = std::make_unique<TDAnimatedSprite>(u"td/mob_heal");
        // The sprite follows the enemy by address; the copied position gives it a place to start
        // from.
        sprite->follow = &other;
        sprite->x = other.x;
        sprite->y = other.y;
        mMap.mDecals.push_back(std::move(sprite));
        healed = true;
    });
    // One pose covers the whole round, however many were healed. The search leaves out the holder,
    // so a healer never heals itself.
    if (healed) {
        startSpecial(*holder);
    }
}

void ShamanModifier::apply(TDEnemy* holder, float /*dt*/) {
    // A dying shaman opens no portal: the special pose would bring it back to its feet.
    if (holder == nullptr || holder->slow != 0.0f || holder->isDying()) {
        return;
    }
    // The record is looked up before the pose starts, so a shaman with an unknown ammoid stays in
    // its current state.
    const TDUnitProto* summon = mMap.mUnitDb->find(holder->getProto().ammoid);
    if (summon == nullptr) {
        QV_LOG(u"shaman %d names summon record %d, which does not exist\n", holder->getProto().id,
               holder->getProto().ammoid);
        return;
    }
    startSpecial(*holder);
    // The portal joins the map's modifiers, not the holder's, and receives the shaman and the
    // record to summon by reference.
    mMap.mMapModifiers.push_back(std::make_unique<ShamanPortal>(mMap, *holder, *summon));
}
