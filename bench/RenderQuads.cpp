// 10,000 textured quads per frame through render::Graphics (recorded, then replayed to the GPU layer over
// OpenGL) against the same quads drawn with SDL2's own renderer (SDL_RenderGeometry, one call per frame) on
// the same kind of off-screen OpenGL context. Both frames end the same way: the commands are sent and the
// driver is flushed (our off-screen present flushes; the SDL loop calls glFlush). Prints the main thread's CPU
// time per frame of ours over SDL's (target: at most 0.8), our recording cost per quad (target: under 60 ns),
// our draw calls per frame and the allocations per frame once warm, the C allocator's included, of both.
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Platform/Gpu/GlDevice.h"
#include "support/RenderTestSupport.h"
#include "CountedAllocations.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {


constexpr int kQuads = 10000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSide = 16;
constexpr int kWarmFrames = 5;

// Where quad i goes: spread over the screen, the same for both renderers.
float QuadX(int i) {
    return static_cast<float>((i * 37) % (kWidth - kSide));
}
float QuadY(int i) {
    return static_cast<float>((i * 53) % (kHeight - kSide));
}

std::vector<uint32_t> Texels() {
    std::vector<uint32_t> texels;
    for (int i = 0; i < kSide * kSide; ++i) {
        texels.push_back(0xFF000000u | (static_cast<uint32_t>(i * 997) & 0x00FFFFFFu));
    }
    return texels;
}

struct FrameFigures {
    double drawCalls = 0;
    double allocations = 0;
};
std::map<std::string, FrameFigures> gFigures;

class OurRenderer {
public:
    OurRenderer() {
        mRender = std::make_unique<render::RenderDX9>([](app::Window*, const gpu::PresentParameters& parameters,
                                                         std::string* error) -> std::unique_ptr<gpu::Device> {
            return gpu::GlDevice::CreateOffscreen(parameters, error);
        });
        if (mRender->InitRender(nullptr, test::ScreenParam(kWidth, kHeight)) != QV_OK) {
            std::fprintf(stderr, "no OpenGL device\n");
            std::abort();
        }
        mImage = test::ImageOf(*mRender, kSide, kSide, Texels());
    }

    ~OurRenderer() { mImage.Release(); }

    // Records the frame; Replay sends it.
    void Record() {
        BeginFrame();
        DrawQuads();
        EndFrame();
    }

    void BeginFrame() {
        if (!mRender->IsDeviceReady()) {
            std::abort();
        }
        mRender->BeginScene();
        render::Graphics(mRender.get()).Clear(render::CLEAR_TARGET, {0, 0, 0, 1}, 1.f, 0);
    }

    void DrawQuads() {
        render::Graphics graphics(mRender.get());
        for (int i = 0; i < kQuads; ++i) {
            graphics.DrawImage(mImage).Translate(QuadX(i), QuadY(i));
        }
    }

    void EndFrame() {
        mRender->EndScene();
        mRender->Present();
    }

    void Replay() {
        if (mRender->ReplayCommandBuffer() != QV_OK) {
            std::abort();
        }
    }

    int RecordedDraws() {
        int draws = 0;
        for (const std::string& line : test::RecordedCommands(*mRender)) {
            draws += line.rfind("Draw", 0) == 0;
        }
        return draws;
    }

private:
    std::unique_ptr<render::RenderDX9> mRender;
    render::Image mImage;
};

void BM_Ours(benchmark::State& state) {
    OurRenderer ours;
    for (int i = 0; i < kWarmFrames; ++i) {
        ours.Record();
        ours.Replay();
    }
    ours.Record();
    const int draws = ours.RecordedDraws();
    ours.Replay();
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        ours.Record();
        ours.Replay();
        ++frames;
    }
    gFigures["ours"] = {static_cast<double>(draws),
                        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames)};
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond);

// Only the draw calls of our frame: what recording costs per quad.
void BM_OursRecording(benchmark::State& state) {
    OurRenderer ours;
    const auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    for (auto _ : state) {
        state.PauseTiming();
        ours.BeginFrame();
        state.ResumeTiming();
        ours.DrawQuads();
        state.PauseTiming();
        ours.EndFrame();
        ours.Replay();
        // The driver's threads finish the frame now, not beside the next recording.
        finish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_OursRecording)->Unit(benchmark::kMillisecond);

class SdlRenderer {
public:
    SdlRenderer() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::abort();
        }
        mWindow = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        mRenderer = mWindow != nullptr ? SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (mRenderer == nullptr) {
            std::fprintf(stderr, "no SDL renderer: %s\n", SDL_GetError());
            std::abort();
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(mRenderer, &info);
        mName = info.name;
        // The renderer's context is current: the same end of frame as our off-screen present.
        mFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
        if (mFlush == nullptr) {
            std::abort();
        }
        mTarget = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        const std::vector<uint32_t> texels = Texels();
        SDL_UpdateTexture(mTexture, nullptr, texels.data(), kSide * 4);
        SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND);
        mVertices.resize(size_t{kQuads} * 4);
        for (int i = 0; i < kQuads; ++i) {
            const int b = i * 4;
            for (int corner : {0, 1, 2, 0, 2, 3}) {
                mIndices.push_back(b + corner);
            }
        }
    }

    ~SdlRenderer() {
        SDL_DestroyTexture(mTexture);
        SDL_DestroyTexture(mTarget);
        SDL_DestroyRenderer(mRenderer);
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The same quads, their vertices made every frame as a caller of SDL's renderer would.
    void Frame() {
        SDL_SetRenderTarget(mRenderer, mTarget);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
        const SDL_Color white{255, 255, 255, 255};
        for (int i = 0; i < kQuads; ++i) {
            const float x0 = QuadX(i);
            const float y0 = QuadY(i);
            const float x1 = x0 + kSide;
            const float y1 = y0 + kSide;
            SDL_Vertex* v = &mVertices[static_cast<size_t>(i) * 4];
            v[0] = {{x0, y0}, white, {0, 0}};
            v[1] = {{x1, y0}, white, {1, 0}};
            v[2] = {{x1, y1}, white, {1, 1}};
            v[3] = {{x0, y1}, white, {0, 1}};
        }
        SDL_RenderGeometry(mRenderer, mTexture, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                           static_cast<int>(mIndices.size()));
        SDL_RenderFlush(mRenderer);
        mFlush();
    }

    const std::string& Name() const { return mName; }

private:
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTarget = nullptr;
    SDL_Texture* mTexture = nullptr;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    std::string mName;
    void (*mFlush)() = nullptr;
};

void BM_Sdl(benchmark::State& state) {
    SdlRenderer sdl;
    for (int i = 0; i < kWarmFrames; ++i) {
        sdl.Frame();
    }
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        sdl.Frame();
        ++frames;
    }
    gFigures["sdl"] = {1, static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames)};
    state.SetLabel(sdl.Name());
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Sdl)->Unit(benchmark::kMillisecond);

// Keeps the CPU time of each run by name, for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            mCpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const {
        const auto ours = mCpuTimes.find("BM_Ours");
        const auto sdl = mCpuTimes.find("BM_Sdl");
        if (ours != mCpuTimes.end() && sdl != mCpuTimes.end() && sdl->second > 0) {
            std::printf(
                "main-thread CPU time per frame, ours/SDL_RenderGeometry, both flushed: %.3f (target: at most "
                "0.8)\n",
                ours->second / sdl->second);
        }
        const auto recording = mCpuTimes.find("BM_OursRecording");
        if (recording != mCpuTimes.end()) {
            // Adjusted times are in the benchmark's unit, milliseconds.
            std::printf("our recording cost: %.1f ns per quad (target: under 60)\n", recording->second * 1e6 / kQuads);
        }
        for (const auto& [name, figures] : gFigures) {
            std::printf("%s: %.0f draw call(s) per frame of %d quads, %.2f allocations per frame once warm\n",
                        name.c_str(), figures.drawCalls, kQuads, figures.allocations);
        }
    }

private:
    std::map<std::string, double> mCpuTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
