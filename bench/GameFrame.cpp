// The whole game frame on the sample's largest level (2-2: the most spots and enemies) at the fast speed: the
// level controller's update with its HUD, then its drawing recorded by the renderer over an off-screen OpenGL
// device, with every unit of every wave walking the road, a tower on every spot shooting at them and the
// sample's particle effects loaded. Reports the main thread's CPU time of our code per frame (update and
// recording; target: under 4 ms) apart from the replay of the recorded commands into the driver, and the
// allocations of a warm frame's update and drawing (target: none).
#include "Core/Render/Graphics.h"
#include "CountedAllocations.h"
#include "SampleLevel.h"
#include "td/data/TDWaveProto.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "ThreadTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFastSpeed = 2.0f;
constexpr double kOurBudgetMs = 4.0;

using bench::ThreadSeconds;

// Level 2-2 being played at the fast speed: every unit its waves list walks the road, spawned a few at a
// time so that they spread along it, and a tower of each type in turn on every spot. The enemies are kept
// hurt but alive, those who reach the goal come back at the start and the player's health never runs out:
// the crowd stays while the frames run.
class PlayedLevel {
public:
    PlayedLevel() {
        map().mHealth = map().mMaxHealth = 1.0e9f;
        spawnEveryWave();
        mLevel.buildTowerOnEverySpot();
        map().mSpeed = kFastSpeed;
    }

    // One whole frame; the CPU seconds of our code and its allocations are added up, and the replay's apart.
    void frame() {
        const long long allocations = bench::AllocationCount();
        double start = ThreadSeconds();
        map().update(kFrame);
        updateSeconds += ThreadSeconds() - start;
        mLevel.render().BeginScene();
        {
            render::Graphics graphics(&mLevel.render());
            graphics.Clear(render::CLEAR_TARGET, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
            start = ThreadSeconds();
            map().draw(graphics);
            drawSeconds += ThreadSeconds() - start;
        }
        ourAllocations += bench::AllocationCount() - allocations;
        mLevel.render().EndScene();
        mLevel.render().Present();
        start = ThreadSeconds();
        mLevel.render().ReplayCommandBuffer();
        replaySeconds += ThreadSeconds() - start;
        keepEnemiesAlive();
    }

    void resetCounts() {
        updateSeconds = drawSeconds = replaySeconds = 0.0;
        ourAllocations = 0;
    }

    size_t enemies() const { return map().mWaves->enemies.size(); }
    size_t towers() const { return map().mTowers.size(); }
    size_t bullets() const { return map().mBullets->size(); }

    double updateSeconds = 0.0;
    double drawSeconds = 0.0;
    double replaySeconds = 0.0;
    long long ourAllocations = 0;

private:
    // Every entry of every wave again, five every half second of game time, on the first wave.
    void spawnEveryWave() {
        for (const auto& wave : map().mWaves->waves) {
            for (const auto& entry : wave->entries) {
                mUnits.emplace_back(entry->unitId, entry->y);
            }
        }
        for (size_t i = 0; i < mUnits.size(); ++i) {
            spawn(mUnits[i]);
            if (i % 5 == 4) {
                for (int f = 0; f < 30; ++f) {
                    map().update(kFrame);
                    keepEnemiesAlive();
                }
            }
        }
        mCrowd = enemies();
    }

    void spawn(const std::pair<int, float>& unit) {
        TDWaveProto& first = *map().mWaves->waves.front();
        map().spawnUnit(first.appendEntry(unit.first, 1, unit.second, 7), *map().findSpawnPoint());
    }

    // Hurt but alive; whoever reached the goal comes back at the spawn point, so the crowd stays as large.
    void keepEnemiesAlive() {
        for (const auto& enemy : map().mWaves->enemies) {
            enemy->health = std::max(enemy->health, enemy->maxHealth() / 2.0f);
        }
        for (size_t i = enemies(); i < mCrowd; ++i) {
            spawn(mUnits[i % mUnits.size()]);
        }
    }

    TDMap& map() { return mLevel.map(); }
    const TDMap& map() const { return mLevel.map(); }

    bench::SampleLevel mLevel{1, 1, true};
    // Unit id and lane of every entry of the level's waves.
    std::vector<std::pair<int, float>> mUnits;
    size_t mCrowd = 0;
};

struct Totals {
    double ourMs = 0.0;
    double allocations = 0.0;
};
Totals sTotals;

void BM_GameFrame(benchmark::State& state) {
    PlayedLevel level;
    // Warm: the lists have grown to the crowd and the pictures and texts are made.
    for (int i = 0; i < 120; ++i) {
        level.frame();
    }
    level.resetCounts();
    const size_t enemiesAtStart = level.enemies();
    for (auto _ : state) {
        level.frame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["enemies"] = static_cast<double>(enemiesAtStart);
    state.counters["enemies_end"] = static_cast<double>(level.enemies());
    state.counters["towers"] = static_cast<double>(level.towers());
    state.counters["bullets"] = static_cast<double>(level.bullets());
    state.counters["update_us"] = 1e6 * level.updateSeconds / frames;
    state.counters["draw_us"] = 1e6 * level.drawSeconds / frames;
    state.counters["replay_us"] = 1e6 * level.replaySeconds / frames;
    state.counters["allocs/frame"] = static_cast<double>(level.ourAllocations) / frames;
    sTotals.ourMs = 1e3 * (level.updateSeconds + level.drawSeconds) / frames;
    sTotals.allocations = static_cast<double>(level.ourAllocations) / frames;
}
// A minute of play at 60 frames a second.
BENCHMARK(BM_GameFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("our code per frame: %.2f ms (budget %.1f ms)", sTotals.ourMs, kOurBudgetMs);
    if (bench::kCountsAllocations) {
        std::printf(", %.2f allocations per warm frame", sTotals.allocations);
    }
    std::printf("\n");
    return 0;
}
