// One simulation step of a crowded level: enemies walking a long road, 100 towers that all see them, and
// 1,000 shots in flight. Reports the step's share of a 16.7 ms frame, how the step grows from 100 to
// 1,000 enemies (the same run's 100-enemy step is the baseline) and the allocations of a warm step
// (operator new and the C allocator; target: none).
#include "Core/Base/Encoding.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Math/Random.h"
#include "CountedAllocations.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/data/TDUnitDB.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "td/TDMap.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTowers = 100;
constexpr size_t kBullets = 1000;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kFrameBudgetSeconds = 0.0167;

// Tough enemies that walk too slowly to leave a tower's range while the benchmark runs (nothing dies,
// escapes or changes target), towers of a usual range (200) that keep aiming but do not reload, and shots
// that crawl toward targets in their tower's range.
constexpr const char* kRecords = R"(<data>
  <units><unit id="1" health="1000000000" speed="0.01" strength="1" cost="1" fps="12"/></units>
  <towers><unit id="100" strength="1" cooldown="100000" r="400" cost="0" speed="0.001" ammoid="200" aimed="1" fps="12"/></towers>
  <ammo><unit id="200" r="40"/></ammo>
</data>)";

// The player has bought a step of an upgrade of the towers, which the level offers: every tower update
// adds it to the tower's bonus.
constexpr const char* kUpgrades = R"(<upgrades><upgrade id="1" section="0"><targets><target id="100"/></targets>
  <steps><step><attributes><a name="strength" value="10"/><a name="radius" value="5"/></attributes></step></steps>
  </upgrade></upgrades>)";
constexpr const char* kUnlocks = "0;0;100\n";

// A long road from left to right through a middle point, spots in a grid around it (or, moved down by
// towerShift, out of every enemy's reach), and one wave that sends every enemy at once.
std::string levelDocument(int enemies, int towerShift) {
    std::string xml = R"(<map><li>bench/level.psd</li><budget>0</budget><points>
      <point id="1" x="0" y="384"><p name="spawn" value="1"/></point>
      <point id="2" x="2000" y="384"/>
      <point id="3" x="4000" y="384"><p name="goal" value="1"/></point></points>
      <links><link sid="1" eid="2" anchor_x="1000" anchor_y="300"/><link sid="2" eid="3" anchor_x="3000" anchor_y="450"/></links>
      <spots>)";
    for (int i = 0; i < kTowers; ++i) {
        xml += "<spot x=\"" + std::to_string(40 + (i % 50) * 40) + "\" y=\"" +
               std::to_string((i < 50 ? 300 : 470) + towerShift) + "\"><p name=\"radius_mult\" value=\"1\"/></spot>";
    }
    xml += R"(</spots><waves><wave timeout="0" spawn="1">)";
    for (int i = 0; i < enemies; ++i) {
        const char* lanes[] = {"-65", "0", "-130"};
        xml += std::string("<unit id=\"1\" upgrade=\"1\" x=\"0\" y=\"") + lanes[i % 3] + "\"/>";
    }
    xml += "</wave></waves></map>";
    return xml;
}

// A level controller playing that level with everything in place.
class CrowdedLevel {
public:
    explicit CrowdedLevel(int enemies, int towerShift = 0) {
        std::filesystem::create_directories(mRoot.Path() / "td/levels_normal");
        std::ofstream(mRoot.Path() / "td/levels_normal/level_01_01.xml") << levelDocument(enemies, towerShift);
        std::ofstream(mRoot.Path() / "td/upgrades.xml") << kUpgrades;
        std::ofstream(mRoot.Path() / "td/unlocks.csv") << kUnlocks;
        mFolder.SetRootPath(base::ToWideString(mRoot.Path().string() + "/"));
        mProfiles.Load();
        math::SetRandomCounter(0);
        mMap = std::make_unique<TDMap>(&mProfiles);
        mMap->mProfile->setUpgradeLevel(1, 0);

        tinyxml2::XMLDocument doc;
        doc.Parse(kRecords);
        mMap->mUnitDb = std::make_unique<TDUnitDB>(doc.RootElement());
        mMap->mMode = 1;
        mMap->loadLevel(u"td/levels_normal/level_01_01.xml");
        mMap->mHealth = mMap->mMaxHealth = 1000000.0f;
        mMap->mSpeed = 1.0f;
        mMap->mPurse->coins = 0;

        const TDUnitProto& tower = *mMap->mUnitDb->findTower(100);
        for (const auto& spot : mMap->buildSpots()) {
            spot->open = true;
            mMap->buildTower(tower, *spot)->reloadTime = 1.0e9f;
        }
        // The wave starts, then spawns everyone; then they spread along the first link.
        while (static_cast<int>(mMap->mWaves->enemies.size()) < enemies) {
            mMap->update(static_cast<float>(kFrameSeconds));
        }
        int i = 0;
        for (const auto& enemy : mMap->mWaves->enemies) {
            enemy->linkT = static_cast<float>(i++ % 97) / 100.0f;
        }
        mMap->update(static_cast<float>(kFrameSeconds));
        // Shots of the towers that have someone well inside their range, in turn.
        for (size_t b = 0; mMap->mBullets->size() < kBullets && b < kBullets * 10; ++b) {
            TDTower& shooter = *mMap->mTowers[b % kTowers];
            std::vector<TDEnemy*> near;
            shooter.collectInRange(near, -20.0f);
            if (!near.empty()) {
                mMap->mBullets->add(std::make_unique<TDBullet>(*mMap, shooter, *near[b % near.size()]));
            }
        }
    }

    TDMap& map() { return *mMap; }

private:
    test::TempDir mRoot;
    test::ScopedCurrentDirectory mCwd{mRoot.Path()};
    file::UserDataFileContainer mFolder;
    file::Profiles mProfiles{&mFolder};
    std::unique_ptr<TDMap> mMap;
};

// The crowd as the step sees it; it must not change while the benchmark runs.
struct Population {
    size_t enemies, towers, bullets;
    bool operator==(const Population&) const = default;
};

Population populationOf(const TDMap& map) {
    return {map.mWaves->enemies.size(), map.mTowers.size(), map.mBullets->size()};
}

void runSteps(benchmark::State& state, int towerShift) {
    const int enemies = static_cast<int>(state.range(0));
    CrowdedLevel level(enemies, towerShift);
    TDMap& map = level.map();
    // Warm: every scratch list has grown to the crowd.
    for (int i = 0; i < 10; ++i) {
        map.update(static_cast<float>(kFrameSeconds));
    }
    const Population before = populationOf(map);
    const long long allocations = bench::AllocationCount();
    for (auto _ : state) {
        map.update(static_cast<float>(kFrameSeconds));
    }
    const long long allocated = bench::AllocationCount() - allocations;
    if (!(populationOf(map) == before)) {
        state.SkipWithError("the crowd changed during the run: the step measured is not the same one");
    }
    state.counters["enemies"] = static_cast<double>(before.enemies);
    state.counters["towers"] = static_cast<double>(before.towers);
    state.counters["bullets"] = static_cast<double>(before.bullets);
    state.counters["allocs/step"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

void BM_SimulationStep(benchmark::State& state) {
    runSteps(state, 0);
}
BENCHMARK(BM_SimulationStep)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same crowd with every tower far from the road: no enemy in range, none to pre-aim at.
void BM_SimulationStepNoneInReach(benchmark::State& state) {
    runSteps(state, 700);
}
BENCHMARK(BM_SimulationStepNoneInReach)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The console report plus the two figures asked of the simulation.
class FrameShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const int enemies = static_cast<int>(run.counters.at("enemies"));
            if (run.benchmark_name().rfind("BM_SimulationStepNoneInReach", 0) == 0) {
                mNoneInReach = run.GetAdjustedRealTime();
                continue;
            }
            mSeconds[enemies] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            mAllocations[enemies] = run.counters.at("allocs/step");
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (mSeconds.count(500) != 0) {
            std::printf("step at 500 enemies, %d towers, %zu bullets: %.2f %% of a 16.7 ms frame\n", kTowers, kBullets,
                        100.0 * mSeconds[500] / kFrameBudgetSeconds);
        }
        if (mSeconds.count(100) != 0 && mSeconds.count(1000) != 0) {
            std::printf("growth from 100 to 1000 enemies: %.2f times the time\n", mSeconds[1000] / mSeconds[100]);
        }
        for (const auto& [enemies, allocations] : mAllocations) {
            if (bench::kCountsAllocations) {
                std::printf("warm step at %d enemies: %.3f allocations per step\n", enemies, allocations);
            }
        }
        if (!bench::kCountsAllocations) {
            std::printf("allocations are not counted under the address sanitizer\n");
        }
        if (mNoneInReach > 0.0) {
            std::printf("step at 1000 enemies with no tower in reach: %.1f us\n", mNoneInReach);
        }
    }

private:
    double mNoneInReach = 0.0;
    std::map<int, double> mSeconds;
    std::map<int, double> mAllocations;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FrameShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
