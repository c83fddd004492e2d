// 50 looping emitters of about 200 live particles each, stepped by one 60 Hz frame and recorded through
// render::Graphics every frame, on the off-screen OpenGL renderer. The recorded frame is replayed outside the
// timing. Baseline in the same run: as many quads recorded as plain image draws. Prints the CPU time per frame
// as a fraction of a 16.7 ms frame (target: under 0.10) and over the baseline, the draw calls per frame and
// the allocations per frame once warm (target: none).
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Platform/Particles/Simulator.h"
#include "support/OffscreenFrames.h"
#include "support/RenderTestSupport.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEmitters = 50;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kFrame = 1.f / 60.f;
constexpr double kFrameMs = 1000.0 / 60.0;

// 400 births a second living half a second: 200 live once warm, give or take a frame's births.
const std::string kEffect = R"(<effects name="bench">
  <atlas file="fx2.png" width="256" height="256"><frame name="all" x="0" y="0" w="64" h="64"/></atlas>
  <emitter name="fountain" interval2="1000">
    <stream frame="all" blend="add" rate="400" life="500" speed="40 120" spread="90" angle="180"
            gravity="0 200" drag="0.5" size="10 4" spin="-90 90" rotation="random" capacity="256">
      <color at="0" value="#ffe0a000"/><color at="0.2" value="#ffe0a0ff"/><color at="1" value="#ff602000"/>
    </stream>
  </emitter>
</effects>)";

struct FrameFigures {
    double drawCalls = 0;
    double allocations = 0;
    double quads = 0;
};
std::map<std::string, FrameFigures> gFigures;

// Runs warm frames, then the timed ones, and keeps the figures of the frame under its name.
template <class Frame>
void Measure(benchmark::State& state, test::OffscreenFrames& scene, const std::string& name, double quads, Frame&& frame) {
    // Long enough for the buffer caches to have grown to what the busiest frame needs.
    for (int i = 0; i < 120; ++i) {
        frame();
        scene.Replay();
    }
    frame();
    const int draws = scene.RecordedDraws();
    scene.Replay();
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        state.PauseTiming();
        scene.Replay();
        state.ResumeTiming();
        ++frames;
    }
    gFigures[name] = {static_cast<double>(draws),
                      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames), quads};
}

void BM_Particles(benchmark::State& state) {
    test::OffscreenFrames scene(kWidth, kHeight);
    // The sample's atlas, found beside the effect.
    std::filesystem::current_path(std::string(QV_SAMPLE) + "/td/fx");
    render::ParticleSystem system(std::make_unique<particles::Simulator>(3));
    system.LoadFromMemory({reinterpret_cast<const uint8_t*>(kEffect.data()), kEffect.size()}, &scene.Render());
    if (system.GetAtlasImages().empty() || system.GetAtlasImages()[0].IsEmpty()) {
        std::fprintf(stderr, "the sample atlas did not load\n");
        std::abort();
    }
    std::vector<std::unique_ptr<render::ParticleEmitter>> emitters;
    for (int i = 0; i < kEmitters; ++i) {
        emitters.push_back(system.CreateEmitter("fountain"));
        emitters.back()->SetPosition(static_cast<float>(60 + (i % 10) * 95), static_cast<float>(120 + (i / 10) * 130),
                                     1);
        emitters.back()->SetLoopMode(1);
        emitters.back()->SetState(render::PARTICLES_PLAYING);
        for (int warm = 0; warm < 120; ++warm) {
            emitters.back()->Update(kFrame);
        }
    }
    int live = 0;
    const auto frame = [&] {
        scene.Record([&](render::Graphics& graphics) {
            live = 0;
            for (const auto& emitter : emitters) {
                emitter->Update(kFrame);
                int count = 0;
                graphics.DrawParticles(emitter.get())->mCount = &count;
                live += count;
            }
        });
    };
    Measure(state, scene, "particles", 0, frame);
    gFigures["particles"].quads = live;
    state.SetItemsProcessed(state.iterations() * live);
    system.ReleaseAtlasImages();
}
BENCHMARK(BM_Particles)->Unit(benchmark::kMillisecond);

void BM_ImagesBaseline(benchmark::State& state) {
    test::OffscreenFrames scene(kWidth, kHeight);
    render::Image image = test::ImageOf(scene.Render(), 16, 16, std::vector<uint32_t>(256, 0xFFFFFFFF));
    constexpr int kQuads = kEmitters * 200;
    const auto frame = [&] {
        scene.Record([&](render::Graphics& graphics) {
            for (int i = 0; i < kQuads; ++i) {
                graphics.DrawImage(image)
                    .Translate(static_cast<float>((i * 37) % (kWidth - 16)), static_cast<float>((i * 53) % (kHeight - 16)));
            }
        });
    };
    Measure(state, scene, "images", kQuads, frame);
    state.SetItemsProcessed(state.iterations() * kQuads);
    image.Release();
}
BENCHMARK(BM_ImagesBaseline)->Unit(benchmark::kMillisecond);

void PrintSummary(const bench::CpuTimeReporter& reporter) {
    const double particles = reporter.CpuTime("BM_Particles");
    const double images = reporter.CpuTime("BM_ImagesBaseline");
    if (particles > 0) {
        std::printf("particles: %.3f of a 16.7 ms frame (target: under 0.10)\n", particles / kFrameMs);
    }
    if (particles > 0 && images > 0) {
        std::printf("particles over as many image draws: %.3f\n", particles / images);
    }
    for (const auto& [name, figures] : gFigures) {
        std::printf("%s: %.0f quads, %.0f draw call(s) per frame, %.2f allocations per frame once warm\n",
                    name.c_str(), figures.quads, figures.drawCalls, figures.allocations);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
