// The whole game frame on the sample's largest level (2-2: the most spots and enemies) at the fast speed: the
// level controller's update with its HUD, then its drawing recorded by the renderer over an off-screen OpenGL
// device, with every unit of every wave walking the road, a tower on every spot shooting at them and the
// sample's particle effects loaded. Reports the main thread's CPU time of our code per frame (update and
// recording; target: under 4 ms) apart from the replay of the recorded commands into the driver, and the
// allocations of a warm frame's update and drawing (target: none).
#include "Core/Base/Encoding.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Math/Random.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "CountedAllocations.h"
#include "Platform/Gpu/GlDevice.h"
#include "support/GlDriver.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDWaveProto.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "td/sprites/TDResources.h"
#include "td/TDMap.h"
#include "ThreadTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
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
        test::KeepGlDriverLoaded();
        mRender = test::OffscreenGlRender(kWidth, kHeight, &mDevice);
        mRender->SetSleepFunction([](uint32_t) {});
        TDResources::instance()->setRender(mRender.get());
        render::ParticleSystem* particles = render::ParticleSystem::GetInstance();
        particles->SetFolder("td/fx/");
        particles->Load("fx2.ptc", mRender.get());
        mFolder.SetRootPath(base::ToWideString(mUser.Path().string() + "/"));
        mProfiles.Load();
        math::SetRandomCounter(0);
        mMap = std::make_unique<TDMap>(&mProfiles);
        mMap->startLevel(1, 1, 1);
        mMap->mHealth = mMap->mMaxHealth = 1.0e9f;
        spawnEveryWave();
        buildTowers();
        mMap->mSpeed = kFastSpeed;
    }

    ~PlayedLevel() {
        mMap.reset();
        render::ParticleSystem::GetInstance()->ReleaseAtlasImages();
        TDResources::instance()->clear();
        TDResources::instance()->setRender(nullptr);
    }

    // One whole frame; the CPU seconds of our code and its allocations are added up, and the replay's apart.
    void frame() {
        const long long allocations = bench::AllocationCount();
        double start = ThreadSeconds();
        mMap->update(kFrame);
        updateSeconds += ThreadSeconds() - start;
        mRender->BeginScene();
        {
            render::Graphics graphics(mRender.get());
            graphics.Clear(render::CLEAR_TARGET, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
            start = ThreadSeconds();
            mMap->draw(graphics);
            drawSeconds += ThreadSeconds() - start;
        }
        ourAllocations += bench::AllocationCount() - allocations;
        mRender->EndScene();
        mRender->Present();
        start = ThreadSeconds();
        mRender->ReplayCommandBuffer();
        replaySeconds += ThreadSeconds() - start;
        keepEnemiesAlive();
    }

    void resetCounts() {
        updateSeconds = drawSeconds = replaySeconds = 0.0;
        ourAllocations = 0;
    }

    size_t enemies() const { return mMap->mWaves->enemies.size(); }
    size_t towers() const { return mMap->mTowers.size(); }
    size_t bullets() const { return mMap->mBullets->size(); }

    double updateSeconds = 0.0;
    double drawSeconds = 0.0;
    double replaySeconds = 0.0;
    long long ourAllocations = 0;

private:
    // Every entry of every wave again, five every half second of game time, on the first wave.
    void spawnEveryWave() {
        for (const auto& wave : mMap->mWaves->waves) {
            for (const auto& entry : wave->entries) {
                mUnits.emplace_back(entry->unitId, entry->y);
            }
        }
        for (size_t i = 0; i < mUnits.size(); ++i) {
            spawn(mUnits[i]);
            if (i % 5 == 4) {
                for (int f = 0; f < 30; ++f) {
                    mMap->update(kFrame);
                    keepEnemiesAlive();
                }
            }
        }
        mCrowd = enemies();
    }

    void spawn(const std::pair<int, float>& unit) {
        TDWaveProto& first = *mMap->mWaves->waves.front();
        mMap->spawnUnit(first.appendEntry(unit.first, 1, unit.second, 7), *mMap->findSpawnPoint());
    }

    // Hurt but alive; whoever reached the goal comes back at the spawn point, so the crowd stays as large.
    void keepEnemiesAlive() {
        for (const auto& enemy : mMap->mWaves->enemies) {
            enemy->health = std::max(enemy->health, enemy->maxHealth() / 2.0f);
        }
        for (size_t i = enemies(); i < mCrowd; ++i) {
            spawn(mUnits[i % mUnits.size()]);
        }
    }

    void buildTowers() {
        // Rich, and the coin counter has caught up with the purse.
        mMap->mPurse->addCoins(1000000);
        mMap->mPurse->displayedCoins = mMap->mPurse->coins;
        const int types[] = {10000, 20000, 30000, 40000};
        for (size_t i = 0; i < mMap->buildSpots().size(); ++i) {
            TDBuildSpot& spot = *mMap->buildSpots()[i];
            spot.open = true;
            mMap->buildTower(*mMap->mUnitDb->findTower(types[i % 4]), spot);
        }
    }

    std::unique_ptr<render::RenderDX9> mRender;
    gpu::GlDevice* mDevice = nullptr;
    test::ScopedCurrentDirectory mCwd{QV_SAMPLE};
    test::TempDir mUser;
    file::UserDataFileContainer mFolder;
    file::Profiles mProfiles{&mFolder};
    std::unique_ptr<TDMap> mMap;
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
