/*
 * Runs the level's waves in sets and owns both the waves and the live enemies. Each update
 * advances the clock, hides expired hints and removes dead enemies, then takes one branch: advance
 * the running set, start the next one, or report the win. cursor indexes waves and moves on once a
 * whole set has finished. running holds plain pointers into waves, so it must be emptied before
 * waves is. addEnemy appends during play and removeDeadEnemies is the step that erases, which lets
 * the other loops work over a fixed count.
 */
#include "td/sim/TDWaveManager.h"

#include "Core/Base/Format.h"
#include "Core/Base/Log.h"
#include "Core/Math/Random.h"
#include "td/hud/HUD.h"
#include "td/sim/TDCrystallSpecial.h"
#include "td/TDMap.h"
#include "td/sim/TDPlayerStats.h"
#include "td/data/TDPoint.h"
#include "td/data/TDUnitDB.h"
#include "td/sim/TDWaveHints.h"
#include "ui/TDTutorial.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNothingRunning = 10000000.0f;

}  // namespace

TDWaveManager::TDWaveManager(TDMap& map) : mMap(map) {}

TDWaveManager::~TDWaveManager() = default;

void TDWaveManager::load(std::vector<std::unique_ptr<TDWaveProto>> levelWaves, float timeout) {
    // Must come first: it also resets the timeout and mLoaded, which are set below.
    clear();
    waves = std::move(levelWaves);
    wavesTimeout = timeout;
    mLoaded = true;
}

void TDWaveManager::clear() {
    enemies.clear();
    running.clear();
    waves.clear();
    cursor = 0;
    finishedCount = 0;
    waveTime = 0.0f;
    wavesTimeout = 0.0f;
    mLoaded = false;
}

void TDWaveManager::reset() {
    running.clear();
    finishedCount = 0;
    for (auto& wave : waves) {
        wave->elapsed = 0.0f;
        wave->started = 0;
        wave->spawnedCount = 0;
        wave->wipePaid = false;
        // An x of exactly -1 marks an entry made during play, so a level's own entry must not use
        // that value or a restart would drop it.
        std::erase_if(wave->entries, [](const std::unique_ptr<TDWaveEntry>& entry) { return entry->x == -1.0f; });
        for (auto& entry : wave->entries) {
            entry->spawned = 0;
            entry->state = -1;
        }
    }
}

void TDWaveManager::update(float dt) {
    waveTime += dt;
    TDWaveHints* hints = mMap.mWaveHints.get();
    if (hints != nullptr && hints->isShown() && hints->deadline <= waveTime) {
        hints->clear();
    }
    // Done before the branches, so that the win test below sees the list without this frame's
    // dead.
    removeDeadEnemies();
    if (!running.empty()) {
        // When the set ends in this call, the next one starts in the following update, not in this
        // one.
        updateRunningWaves(dt);
    } else if (static_cast<size_t>(cursor) < waves.size()) {
        startNextWaves();
    } else if (mLoaded && enemies.empty()) {
        // Units summoned into a wave that was already over still walk: the level waits for them.
        mMap.levelWon();
    }
}

void TDWaveManager::removeDeadEnemies() {
    for (size_t i = 0; i < enemies.size();) {
        TDEnemy& enemy = *enemies[i];
        if (enemy.alive != 0) {
            ++i;
            continue;
        }
        enemy.entry.setState(9);
        enemy.entry.setState(enemy.escaped != 0 ? 3 : 2);
        // The reward depends on the state read back from the entry, so it follows what setState
        // left there. An escaped enemy pays nothing.
        if (enemy.entry.state == 2) {
            payRewards(enemy);
        }
        // Called while the enemy still exists, so that whoever holds a pointer to it can let go
        // before the erase destroys it. The erase moves the next enemy into slot i, hence no
        // increment here.
        mMap.onEnemyRemoved(enemy);
        enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TDWaveManager::payRewards(const TDEnemy& enemy) {
    TDWaveProto* wave = enemy.entry.wave;
    if (wave != nullptr && !wave->wipePaid && wave->isWiped()) {
        // Set at once, so that later deaths in a wiped wave do not pay the award again.
        wave->wipePaid = true;
        mMap.mPurse->addCoins(wave->wipeAward);
    }
    // Gems drop by the registry record: upgraded copies carry no drop chance.
    float chance = static_cast<float>(enemy.getProto().dropChance) / 100.0f;
    if (mMap.mDropChanceOverride == 1.0f) {
        chance = 2.0f;
    }
    if (math::Random() <= chance) {
        mMap.mSpecials.push_back(std::make_unique<TDCrystallSpecial>(mMap, enemy.x, enemy.y));
        TDTutorial::instance()->onEvent(u"gem_dropped");
    }
}

void TDWaveManager::updateRunningWaves(float dt) {
    // A wave may spawn units into another wave's list (carriers): index loop over a stable list.
    for (size_t i = 0; i < running.size(); ++i) {
        running[i]->update(mMap, dt);
    }
    // The set ends as a whole: one unfinished linked wave keeps the others in running and the
    // cursor in place.
    if (!std::all_of(running.begin(), running.end(), [](const TDWaveProto* wave) { return wave->isFinished(); })) {
        return;
    }
    running.clear();
    waveTime = 0.0f;
    // Uses the cursor before it advances, so the first set, at cursor 0, reports wave_vanish_1.
    TDTutorial::instance()->onEvent(base::FormatString(u"wave_vanish_%d", cursor + 1));
    ++cursor;
    ++finishedCount;
    mMap.mHud->updateWavesText();
}

void TDWaveManager::startNextWaves() {
    const int count = static_cast<int>(waves.size());
    // Linked waves have already run with their leader. With links -1, 0, -1 the first set is waves
    // 0 and 1; the cursor then moves to 1, is skipped on to 2, and wave 2 starts alone.
    while (cursor < count && waves[static_cast<size_t>(cursor)]->linked != -1) {
        ++cursor;
        mMap.mHud->updateWavesText();
    }
    if (cursor >= count) {
        return;
    }
    TDWaveProto& first = *waves[static_cast<size_t>(cursor)];
    first.started = 1;
    running.push_back(&first);
    for (auto& wave : waves) {
        // linked is an index into waves. Links go one level deep: the cursor never stops on a
        // linked wave, so a wave linked to one would not start.
        if (wave->linked == cursor) {
            wave->started = 1;
            running.push_back(wave.get());
        }
    }
    if (TDWaveHints* hints = mMap.mWaveHints.get()) {
        for (const TDWaveProto* wave : running) {
            if (const TDPoint* point = mMap.findPoint(wave->spawn)) {
                hints->add(*point);
            }
        }
        hints->deadline = nextWaveEta();
    }
}

void TDWaveManager::updateEnemyModifiers(float dt) {
    // Modifiers may spawn enemies (portals live on the map, but healing and haste read the list).
    const size_t count = enemies.size();
    for (size_t i = 0; i < count; ++i) {
        TDEnemy& enemy = *enemies[i];
        for (size_t m = 0; m < enemy.modifiers.size(); ++m) {
            enemy.modifiers[m]->update(&enemy, dt);
        }
    }
}

void TDWaveManager::updateEnemies(float dt) {
    const size_t count = enemies.size();
    for (size_t i = 0; i < count; ++i) {
        enemies[i]->update(dt);
    }
}

TDEnemy* TDWaveManager::addEnemy(TDWaveEntry& entry, TDPoint& spawnPoint) {
    const TDUnitProto* base = mMap.mUnitDb != nullptr ? mMap.mUnitDb->find(entry.unitId) : nullptr;
    if (base == nullptr) {
        QV_LOG(u"wave: unit %d has no record; it is not spawned\n", entry.unitId);
        return nullptr;
    }
    auto enemy = std::make_unique<TDEnemy>(mMap, entry, *base);
    // Only the address is kept, so the point must outlive the enemy's use of it.
    enemy->routePoint = &spawnPoint;
    enemy->x = spawnPoint.x;
    enemy->y = spawnPoint.y;
    // Previous and current position start equal, so the new enemy has no apparent movement yet.
    enemy->prevX = enemy->x;
    enemy->prevY = enemy->y;
    entry.spawned = 1;
    enemies.push_back(std::move(enemy));
    return enemies.back().get();
}

void TDWaveManager::enemiesInRadius(float x, float y, float size, std::vector<TDEnemy*>& out) const {
    // size is a diameter: 100 reaches 50, edge included. Matches are appended to out, which is not
    // cleared first.
    const float reach = size / 2.0f;
    for (const auto& enemy : enemies) {
        if (std::hypot(enemy->x - x, enemy->y - y) <= reach) {
            out.push_back(enemy.get());
        }
    }
}

TDEnemy* TDWaveManager::enemyAt(float x, float y) const {
    // Where hit rectangles overlap, the enemy that was added earliest wins.
    for (const auto& enemy : enemies) {
        if (enemy->containsPoint(x, y)) {
            return enemy.get();
        }
    }
    return nullptr;
}

float TDWaveManager::nextWaveEta() const {
    if (running.empty()) {
        return kNothingRunning;
    }
    float eta = kNothingRunning;
    for (const TDWaveProto* wave : running) {
        float first = 0.0f;
        for (const auto& entry : wave->entries) {
            // Starting from 0, only negative x values count, and the lowest one decides. A timeout
            // of 20 with entries at -90 and -225 gives 20 - 225 / 45 = 15; the smallest result
            // among the running waves is returned.
            first = std::min(first, entry->x);
        }
        eta = std::min(eta, static_cast<float>(wave->timeout) + first / 45.0f);
    }
    return eta;
}

int TDWaveManager::getWaveCount() const {
    return static_cast<int>(
        std::count_if(waves.begin(), waves.end(), [](const auto& wave) { return wave->linked == -1; }));
}

void TDWaveManager::setElapsed(float t) {
    // The manager's clock and those of the running waves are set together. If t reaches the hints'
    // deadline, the next update clears the markers.
    waveTime = t;
    for (TDWaveProto* wave : running) {
        wave->elapsed = t;
    }
}
