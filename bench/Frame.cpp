// The game application's frame on a real window (SDL's off-screen video driver, OpenGL on Mesa): the time from
// construction to the first presented frame, and the main thread's CPU time of one frame of an empty board,
// split into ours and the driver's share (the time spent inside the device calls of the replay and the
// present). Target: ours under 1 ms per frame. Runs with SDL_VIDEODRIVER=offscreen when nothing else is set.
#include "Core/Gui/BaseBoard.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Framework/GameApplication.h"
#include "Platform/Gpu/Device.h"
#include "support/DesignedGame.h"
#include "support/TempDir.h"
#include "ThreadTime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using bench::ThreadSeconds;

// The renderer with a stopwatch around the calls that go to the driver.
class TimedRender : public render::RenderDX9 {
public:
    double driverSeconds = 0;

    QVResultEnum DoClear(uint32_t flags, const float (&color)[4], float z, uint32_t stencil) override {
        return Timed([&] { return RenderDX9::DoClear(flags, color, z, stencil); });
    }
    QVResultEnum DoPresent() override {
        return Timed([&] { return RenderDX9::DoPresent(); });
    }
    QVResultEnum DoSetRenderTarget(render::Texture* texture) override {
        return Timed([&] { return RenderDX9::DoSetRenderTarget(texture); });
    }
    QVResultEnum DoSetShader(render::ShaderImpl* shader) override {
        return Timed([&] { return RenderDX9::DoSetShader(shader); });
    }
    QVResultEnum DoDraw(int32_t type, int32_t startVertex, int32_t primitiveCount) override {
        return Timed([&] { return RenderDX9::DoDraw(type, startVertex, primitiveCount); });
    }
    QVResultEnum DoDrawIndexed(int32_t type, int32_t indexSize, int32_t startIndex, int32_t primitiveCount,
                               int32_t minVertex, int32_t vertexCount) override {
        return Timed([&] {
            return RenderDX9::DoDrawIndexed(type, indexSize, startIndex, primitiveCount, minVertex, vertexCount);
        });
    }

private:
    template <class Call>
    QVResultEnum Timed(Call call) {
        const double start = ThreadSeconds();
        const QVResultEnum result = call();
        driverSeconds += ThreadSeconds() - start;
        return result;
    }
};

// The framework with an empty board as its root, in a window on a 1920 x 1080 monitor (or full screen on it).
class EmptyBoardGame : public test::DesignedGame {
public:
    explicit EmptyBoardGame(bool windowed) : test::DesignedGame(u"FrameBenchmark", u"frame benchmark", windowed) {}

    TimedRender* timed = nullptr;

protected:
    QVResultEnum InitGame() override { return SetRootFrame(new widget::BaseBoard); }
    QVResultEnum UpdateGame(float) override { return QV_OK; }
    std::unique_ptr<render::Render> CreateRender() override {
        auto render = std::make_unique<TimedRender>();
        timed = render.get();
        return render;
    }
    void EnumerateMonitors(std::vector<app::MonitorInfo>* monitors) override {
        *monitors = {{math::Rect(0, 0, 1920, 1080), math::Rect(0, 0, 1920, 1040), true}};
    }
};

struct Session {
    test::TempDir user;
    test::TempDir root;
    std::unique_ptr<EmptyBoardGame> game;

    explicit Session(bool windowed) {
        setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
        game = std::make_unique<EmptyBoardGame>(windowed);
        game->SetArguments({u"--data_path", base::WString(root.Path().u16string())});
    }
    bool Start() { return game->InitPlatform() == QV_OK && game->Init() == QV_OK; }
};

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Session session(true);
        if (!session.Start() || session.game->UpdateFrame(0.016f) != QV_OK) {
            state.SkipWithError("no window or device");
            return;
        }
        state.PauseTiming();
        session.game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Windowed 1366 x 768 draws straight to the screen; full screen 1920 x 1080 draws through the enlarged target.
void BM_EmptyBoardFrame(benchmark::State& state) {
    Session session(state.range(0) != 0);
    if (!session.Start()) {
        state.SkipWithError("no window or device");
        return;
    }
    // The off-screen driver gives no window the focus; a full-screen one would count as lost.
    session.game->timed->GetDevice()->OverrideWindowState(gpu::WindowState{state.range(0) == 0, true, false});
    for (int warm = 0; warm < 10; ++warm) {
        session.game->UpdateFrame(0.016f);
    }
    TimedRender& timed = *session.game->timed;
    timed.driverSeconds = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        if (session.game->UpdateFrame(0.016f) != QV_OK) {
            state.SkipWithError("frame failed");
            return;
        }
        cpu += ThreadSeconds() - start;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_us"] = (cpu - timed.driverSeconds) / frames * 1e6;
    state.counters["driver_us"] = timed.driverSeconds / frames * 1e6;
    state.SetLabel(state.range(0) != 0 ? "windowed 1366x768, straight" : "full screen 1920x1080, through the target");
}
BENCHMARK(BM_EmptyBoardFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
