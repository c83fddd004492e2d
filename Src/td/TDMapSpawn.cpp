// The level controller's side of the enemies: spawning a unit with its abilities and route, releasing a
// carrier's load, and a unit reaching the goal.
#include "td/TDMap.h"

#include "Core/Math/Random.h"
#include "td/data/TDPoint.h"
#include "td/data/TDUnitProto.h"
#include "td/data/TDXml.h"
#include "td/hud/HUD.h"
#include "td/sim/TDAbilityModifiers.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDWaveManager.h"

#include <algorithm>

namespace {

constexpr int kCarriedUnit = 11;

// The flags are independent, so one enemy can collect several modifiers, each created with the
// record's cooldown as its period.
void addAbilities(TDMap& map, TDEnemy& enemy) {
    const TDUnitProto& record = enemy.getProto();
    const float period = record.cooldown;
    if (record.haste_buff) {
        enemy.addModifier(std::make_unique<HasteAreaModifier>(map, period));
    }
    if (record.invisibleArea) {
        enemy.addModifier(std::make_unique<InvisibleAreaModifier>(map, period));
    }
    if (record.invisible) {
        enemy.addModifier(std::make_unique<InvisibleModifier>(map, period));
    }
    if (record.regen) {
        enemy.addModifier(std::make_unique<RegenModifier>(map, period));
    }
    if (record.healer) {
        enemy.addModifier(std::make_unique<HealerModifier>(map, period));
    }
    if (record.summon) {
        // Between one and two cooldowns, so that shamans of one wave do not summon in step.
        enemy.addModifier(std::make_unique<ShamanModifier>(map, period + math::Random() * period));
    }
}

}  // namespace

// Returns null only when the wave manager gives no enemy. Without a goal point the enemy is still
// returned, with its abilities but no route assigned here.
TDEnemy* TDMap::spawnUnit(TDWaveEntry& entry, TDPoint& spawnPoint) {
    TDEnemy* enemy = mWaves->addEnemy(entry, spawnPoint);
    if (enemy == nullptr) {
        return nullptr;
    }
    addAbilities(*this, *enemy);
    TDPoint* goal = findGoalPoint();
    if (goal == nullptr) {
        return enemy;
    }
    // Straight units get a route of just two ids, spawn point and goal, with no path search;
    // linkLength is not set for them here.
    if (enemy->getProto().straight) {
        enemy->route = {spawnPoint.id, goal->id};
        return enemy;
    }
    enemy->route = findPath(spawnPoint, *goal);
    // Only a route of two or more points has a first link to measure.
    if (enemy->route.size() >= 2) {
        const TDPoint* next = findPoint(enemy->route[1]);
        enemy->linkLength = next != nullptr ? linkLength(findLink(spawnPoint, *next)) : 0.0f;
    }
    enemy->readUpper();
    return enemy;
}

void TDMap::spawnCarrierChildren(TDEnemy& carrier, int count) {
    const size_t at = static_cast<size_t>(carrier.routeIndex);
    // An index outside the route, including a negative one that the cast turns huge, falls back to
    // the carrier's stored routePoint.
    TDPoint* point = at < carrier.route.size() ? findPoint(carrier.route[at]) : carrier.routePoint;
    if (point == nullptr || carrier.entry.wave == nullptr) {
        return;
    }
    // The children are strung out around the carrier, 0.1 apart: linkT 0.5 puts them at 0.4, 0.5,
    // 0.6 and so on. Near the start of a link the first one is held at 0.
    const float start = std::clamp(carrier.linkT - 0.1f, 0.0f, 0.85f);
    for (int i = 0; i < count; ++i) {
        // The children spread across the road on lanes of their own.
        const float laneY = -130.0f * math::Random();
        TDWaveEntry& entry = carrier.entry.wave->appendEntry(kCarriedUnit, carrier.tier + 1, laneY, -1);
        TDEnemy* child = spawnUnit(entry, *point);
        if (child == nullptr) {
            continue;
        }
        child->copyRouteState(carrier);
        // Set after copyRouteState, so that each child ends up with its own place on the link.
        child->linkT = start + 0.1f * static_cast<float>(i);
    }
}

void TDMap::unitReachedGoal(TDEnemy& enemy) {
    enemy.entry.setState(3);
    enemy.alive = 0;
    enemy.escaped = 1;
    startEffect(mSpriteEffects, "damage_h", enemy.x, enemy.y, false);
    const float strength = enemy.getProto().strength;
    // The statistics take whole numbers while the health loses the full value: a strength of 1.5
    // counts as 1 here.
    mPurse->damageTaken += truncToInt(strength);
    mPurse->escaped += 1;
    // Zero health means the level is already lost. Later arrivals still count in the statistics
    // but do not call levelLost again.
    if (mHealth == 0.0f) {
        return;
    }
    mHealth -= strength;
    mHud->updateManaText();
    if (mHealth <= 0.0f) {
        // Health is put back to exactly 0, which the comparison above relies on: 1.5 less a
        // strength of 2 would otherwise stay at -0.5.
        mHealth = 0.0f;
        levelLost();
    }
}
