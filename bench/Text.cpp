// 5,000 glyphs of wrapped text per frame in a shipped font (20 paragraphs of 250 glyphs, wrapped to 460 pixels,
// the four line alignments in turn), laid out and recorded through render::Graphics on an off-screen OpenGL
// device. Prints the main thread's CPU time of recording one frame as a share of a 16.7 ms frame (target: under
// 5 %), the draw calls the frame records, and the allocations per frame once warm (target: none). The replay to
// the device runs outside the timing.
#include "CountedAllocations.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kParagraphs = 20;
constexpr int kGlyphsPerParagraph = 250;
constexpr double kFrameMs = 16.7;

// Words of the game's kind of text until the paragraph holds its glyphs; blanks are not glyphs.
std::u16string Paragraph(int seed) {
    static const char16_t* words[] = {u"tower", u"arrows", u"Glimmerholt", u"wave",  u"gems",  u"upgrade",
                                      u"Башня", u"огонь",  u"Wächter",     u"«ice»", u"bolt—", u"road…"};
    std::u16string text;
    int glyphs = 0;
    for (int i = seed; glyphs < kGlyphsPerParagraph; ++i) {
        std::u16string word = words[i % 12];
        if (glyphs + static_cast<int>(word.size()) > kGlyphsPerParagraph) {
            word.resize(static_cast<size_t>(kGlyphsPerParagraph - glyphs));
        }
        text += (text.empty() ? u"" : u" ") + word;
        glyphs += static_cast<int>(word.size());
    }
    return text;
}

class TextFrame {
public:
    TextFrame() : mSample(QV_SAMPLE) {
        mRender = test::OffscreenGlRender(1024, 768);
        if (!mRender) {
            std::fprintf(stderr, "no OpenGL device\n");
            std::abort();
        }
        mFont.Init(u"td/data/fonts/main_32_1");
        mFont.SetRender(mRender.get());
        if (mFont.Load() != QV_OK) {
            std::abort();
        }
        for (int i = 0; i < kParagraphs; ++i) {
            mParagraphs.push_back(Paragraph(i));
        }
    }

    ~TextFrame() { mFont.UnLoad(); }

    void Record() {
        if (!mRender->IsDeviceReady()) {
            std::abort();
        }
        mRender->BeginScene();
        {
            render::Graphics graphics(mRender.get());
            graphics.Clear(render::CLEAR_TARGET, {0, 0, 0, 1}, 1.f, 0);
            graphics.SetFont(&mFont);
            mGlyphs = 0;
            for (int i = 0; i < kParagraphs; ++i) {
                graphics.DrawTextWrapped(mParagraphs[static_cast<size_t>(i)], 460, 0, i % 4)
                    .Translate(static_cast<float>(i % 2 * 520), static_cast<float>(i / 2 * 70));
                const auto& runs = mFont.GetLayout().GetRuns();
                for (size_t r = 0; r < runs.Size(); ++r) {
                    mGlyphs += runs[r].mGlyphCount;
                }
            }
        }
        mRender->EndScene();
        mRender->Present();
    }

    void Replay() {
        if (mRender->ReplayCommandBuffer() != QV_OK) {
            std::abort();
        }
    }

    int RecordedDraws() { return test::RecordedDrawCount(*mRender); }

    long long Glyphs() const { return mGlyphs; }

private:
    test::ScopedCurrentDirectory mSample;
    std::unique_ptr<render::RenderDX9> mRender;
    render::BMFont mFont;
    std::vector<std::u16string> mParagraphs;
    long long mGlyphs = 0;
};

int gDraws = 0;
double gAllocationsPerFrame = 0;
long long gGlyphs = 0;

void BM_WrappedText(benchmark::State& state) {
    TextFrame frame;
    for (int i = 0; i < 5; ++i) {
        frame.Record();
        frame.Replay();
    }
    frame.Record();
    gDraws = frame.RecordedDraws();
    gGlyphs = frame.Glyphs();
    frame.Replay();
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        frame.Record();
        state.PauseTiming();
        frame.Replay();
        state.ResumeTiming();
        ++frames;
    }
    gAllocationsPerFrame = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    state.SetItemsProcessed(state.iterations() * gGlyphs);
}
BENCHMARK(BM_WrappedText)->Unit(benchmark::kMillisecond);

class FrameShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            mMs = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const {
        std::printf("%lld glyphs laid out and recorded: %.3f ms, %.1f %% of a %.1f ms frame (target: under 5 %%)\n",
                    gGlyphs, mMs, 100.0 * mMs / kFrameMs, kFrameMs);
        std::printf("%d draw call(s) per frame, %.2f allocations per frame once warm (target: none)\n", gDraws,
                    gAllocationsPerFrame);
    }

private:
    double mMs = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FrameShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
