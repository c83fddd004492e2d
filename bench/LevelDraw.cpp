// The level's drawing on the sample's level 2-3 (its most build spots) with a tower on every spot and a crowd of
// enemies with their health bars on the map, recorded by the renderer over an off-screen OpenGL device. Reports
// the main thread's CPU time of the level's drawing (TDMap::draw, recording only: the replay is the driver's
// share and measured apart) against the same number of plain pictures drawn one by one in the same run, and the
// allocations of a warm frame's drawing (target: none).
#include "Core/Render/Graphics.h"
#include "CountedAllocations.h"
#include "SampleLevel.h"
#include "td/data/TDWaveProto.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "td/sprites/TDFrameEntry.h"
#include "td/sprites/TDResources.h"
#include "ThreadTime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {


using bench::ThreadSeconds;

// The sample's level 2-3 on an off-screen renderer, a tower on every spot, `enemies` goblins and wyverns
// standing hurt along the design area. Nothing moves: every frame draws the same scene.
class DrawnLevel {
public:
    explicit DrawnLevel(int enemies) {
        mLevel.buildTowerOnEverySpot();
        for (const auto& tower : map().mTowers) {
            tower->fade = 1.0f;
        }
        TDWaveProto& wave = *map().mWaves->waves.front();
        for (int i = 0; i < enemies; ++i) {
            TDEnemy* enemy = map().spawnUnit(wave.appendEntry(i % 5 == 0 ? 3 : 1, 1, -65.0f, 7), *map().findSpawnPoint());
            enemy->x = 40.0f + static_cast<float>((i * 37) % 950);
            enemy->y = 60.0f + static_cast<float>((i * 53) % 680);
            enemy->fade = 1.0f;
            enemy->health = enemy->maxHealth() / 2.0f;
            enemy->healthBarTime = 1.0e9f;
        }
        map().mSpeed = 0.0f;
        map().update(0.0f);  // the frames shown
    }

    size_t itemCount() const {
        return map().mTowers.size() + 2 * map().mWaves->enemies.size() + map().buildSpots().size();
    }

    // One whole frame; the CPU seconds of `draw` alone and its allocations are added up.
    void frame(const std::function<void(render::Graphics&)>& draw) {
        mLevel.render().BeginScene();
        {
            render::Graphics graphics(&mLevel.render());
            graphics.Clear(render::CLEAR_TARGET, {0.2f, 0.3f, 0.2f, 1.0f}, 1.0f, 0);
            const long long allocations = bench::AllocationCount();
            const double start = ThreadSeconds();
            draw(graphics);
            drawSeconds += ThreadSeconds() - start;
            drawAllocations += bench::AllocationCount() - allocations;
        }
        mLevel.render().EndScene();
        mLevel.render().Present();
        const double start = ThreadSeconds();
        mLevel.render().ReplayCommandBuffer();
        replaySeconds += ThreadSeconds() - start;
    }

    TDMap& map() { return mLevel.map(); }
    const TDMap& map() const { return mLevel.map(); }

    double drawSeconds = 0.0;
    double replaySeconds = 0.0;
    long long drawAllocations = 0;

private:
    bench::SampleLevel mLevel{1, 2, false};
};

void report(benchmark::State& state, DrawnLevel& level) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(level.itemCount());
    state.counters["draw_us"] = 1e6 * level.drawSeconds / frames;
    state.counters["replay_us"] = 1e6 * level.replaySeconds / frames;
    state.counters["allocs/frame"] = static_cast<double>(level.drawAllocations) / frames;
}

void warm(DrawnLevel& level, const std::function<void(render::Graphics&)>& draw) {
    for (int i = 0; i < 5; ++i) {
        level.frame(draw);
    }
    level.drawSeconds = level.replaySeconds = 0.0;
    level.drawAllocations = 0;
}

void BM_LevelDraw(benchmark::State& state) {
    DrawnLevel level(static_cast<int>(state.range(0)));
    const auto draw = [&](render::Graphics& graphics) { level.map().draw(graphics); };
    warm(level, draw);
    for (auto _ : state) {
        level.frame(draw);
    }
    report(state, level);
}
BENCHMARK(BM_LevelDraw)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// The baseline: as many plain pictures (a spot's) drawn centred one by one as the level draws things.
void BM_PlainPictures(benchmark::State& state) {
    DrawnLevel level(static_cast<int>(state.range(0)));
    const TDFrameEntry* spot = TDResources::instance()->findFrame(u"td/spots", u"spots/s", "");
    if (spot == nullptr) {
        state.SkipWithError("the sample has no spot picture");
        return;
    }
    const size_t count = level.itemCount();
    const auto draw = [&](render::Graphics& graphics) {
        for (size_t i = 0; i < count; ++i) {
            drawImageCentred(graphics, spot->image, static_cast<float>((i * 37) % 1000), static_cast<float>((i * 53) % 760));
        }
    };
    warm(level, draw);
    for (auto _ : state) {
        level.frame(draw);
    }
    report(state, level);
}
BENCHMARK(BM_PlainPictures)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// The console report plus the ratio of the level's drawing to the plain pictures of the same count.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool level = run.benchmark_name().rfind("BM_LevelDraw", 0) == 0;
            const int items = static_cast<int>(run.counters.at("items"));
            (level ? mLevel : mPlain)[items] = run.counters.at("draw_us");
            if (level) {
                mAllocations[items] = run.counters.at("allocs/frame");
                mReplay[items] = run.counters.at("replay_us");
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [items, micros] : mLevel) {
            std::printf("level drawing of %d things: %.0f us recorded (%.2f times as many plain pictures), %.0f us "
                        "replayed",
                        items, micros, mPlain.count(items) != 0 ? micros / mPlain[items] : 0.0, mReplay[items]);
            if (bench::kCountsAllocations) {
                std::printf(", %.2f allocations per frame", mAllocations[items]);
            }
            std::printf("\n");
        }
    }

private:
    std::map<int, double> mLevel;
    std::map<int, double> mPlain;
    std::map<int, double> mAllocations;
    std::map<int, double> mReplay;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
