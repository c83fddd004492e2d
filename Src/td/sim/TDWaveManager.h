#pragma once

#include "td/sim/TDEnemy.h"
#include "td/data/TDWaveProto.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDMap;
struct TDPoint;

// The waves of a level and the live enemies: starts the waves one set after another (a wave with the
// waves linked to it), removes the dead and escaped enemies with their rewards, and declares the level
// won when the last set is over.
class TDWaveManager {
public:
    explicit TDWaveManager(TDMap& map);
    ~TDWaveManager();

    // Takes the waves of a loaded level (document order, the `waves` timeout already added to each).
    void load(std::vector<std::unique_ptr<TDWaveProto>> waves, float wavesTimeout);
    // Forgets the level: no waves, no enemies, nothing to win.
    void clear();
    // The level restart: every wave back to its start, the entries made during play gone.
    void reset();

    // Once per simulation frame, after the enemies and the bullets.
    void update(float dt);
    // Every modifier of every enemy, in list order, before the enemies' own update.
    void updateEnemyModifiers(float dt);
    // Every enemy, in list order; units spawned meanwhile wait for the next frame.
    void updateEnemies(float dt);

    // Creates the enemy of an entry at its spawn point and appends it; null when its unit has no record.
    TDEnemy* addEnemy(TDWaveEntry& entry, TDPoint& spawnPoint);
    // Every enemy (dying ones too) within size / 2 of the point, in list order.
    void enemiesInRadius(float x, float y, float size, std::vector<TDEnemy*>& out) const;
    // The first enemy whose hit rectangle holds the point, or null.
    TDEnemy* enemyAt(float x, float y) const;
    // Seconds from the running waves' start to their first spawn; 10,000,000 when nothing runs.
    float nextWaveEta() const;
    // The ordinary waves (not linked to another).
    int getWaveCount() const;
    // The early call from a wave hint.
    void setElapsed(float t);
    // The number shown for the current wave, from 1.
    int currentWaveNumber() const { return cursor + 1; }

    const std::vector<std::unique_ptr<TDEnemy>>& getEnemies() const { return enemies; }
    const std::vector<std::unique_ptr<TDWaveProto>>& getWaves() const { return waves; }

    std::vector<TDWaveProto*> running;
    std::vector<std::unique_ptr<TDWaveProto>> waves;
    std::vector<std::unique_ptr<TDEnemy>> enemies;
    int32_t cursor = 0;
    int32_t finishedCount = 0;
    float waveTime = 0.0f;
    float wavesTimeout = 0.0f;

private:
    void removeDeadEnemies();
    void payRewards(const TDEnemy& enemy);
    void updateRunningWaves(float dt);
    void startNextWaves();

    TDMap& mMap;
    // A level was loaded: only then can it be won.
    bool mLoaded = false;
};
