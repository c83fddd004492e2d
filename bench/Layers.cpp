// A scene of 2,000 layers four levels deep (a board, 10 groups, 100 widgets of 19 image and text leaves each) on
// the off-screen OpenGL device. Measures the CPU time to record one frame with no change, one frame after one
// leaf moved, and 100 mouse moves dispatched through the frame manager, each as a fraction of a 16.7 ms frame
// (targets: under 10 % for a frame, under 1 % for the 100 moves); the boxes and transforms recomputed per frame
// (target: only the changed path); and the allocations per unchanged frame once warm (target: none).
#include "Core/Gui/BaseBoard.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Gui/WidgetHitTestListener.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "CountedAllocations.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kGroups = 10;
constexpr int kWidgetsPerGroup = 10;
constexpr int kLeavesPerWidget = 19;  // 1 + 10 + 100 + 1,900 - 11 = 2,000 layers with the board's
constexpr double kFrameSeconds = 1.0 / 60.0;

// Averages per timed step, with the time in seconds; Measure divides its sums by the number of
// runs before storing them.
struct Figures {
    double seconds = 0;
    double allocations = 0;
    double parentBoxes = 0;
    double transforms = 0;
};
// The library may call a benchmark function several times while it looks for an iteration count.
// Each call overwrites its entry, so the summary shows the last one.
std::map<std::string, Figures> gFigures;

// Holds the layer tree and everything it draws with. Frame only records commands and Present
// replays them on the device, which lets Measure time the recording alone.
class Scene {
public:
    Scene() {
        mRender = test::OffscreenGlRender(kWidth, kHeight);
        if (mRender == nullptr) {
            std::fprintf(stderr, "no OpenGL device\n");
            std::abort();
        }
        {
            // The font's path is relative, so loading it needs the sample's directory as the
            // working directory.
            test::ScopedCurrentDirectory sample(QV_SAMPLE);
            mFont.Init(u"td/data/fonts/main_32_1");
            mFont.SetRender(mRender.get());
            if (mFont.Load() != QV_OK) {
                std::abort();
            }
        }
        mBoard = new widget::BaseBoard;
        mBoard->SetHitRect({0, 0, kWidth, kHeight});
        Build();
        mManager.AddFrame(mBoard, false, true, false);
        for (size_t i = 0; i < 100; ++i) {
            // A step of 211 leaves is more than 11 widgets of 19, so neighbouring points never
            // share a widget: leaves 0, 211 and 422 belong to widgets 0, 11 and 22. The last point
            // is on leaf 1,889 in widget 99, so starting over at leaf 0 changes the widget too.
            // CentreOf walks the parents, so the tree must be built first.
            mPointer.push_back(CentreOf(mLeaves[(i * 211) % mLeaves.size()]));
        }
    }

    // The frames are removed in the destructor's body, while the widgets, listeners and layers
    // held by the members still exist.
    ~Scene() { mManager.RemoveAllFrames(true, false); }

    void Frame() {
        mRender->BeginScene();
        {
            // The block ends the Graphics object before EndScene closes the scene.
            render::Graphics graphics(mRender.get());
            graphics.Clear(render::CLEAR_TARGET, {0, 0, 0, 1}, 1.f, 0);
            mManager.Draw(&graphics);
        }
        mRender->EndScene();
    }

    // Measure calls this after it has stopped the clock. A failed replay aborts, because the
    // figures would then describe frames that were never drawn.
    void Present() {
        mRender->Present();
        if (mRender->ReplayCommandBuffer() != QV_OK) {
            std::abort();
        }
    }

    // Brings the boxes up to date, as the next hit test does.
    void Bounds() { mBoard->GetLayer()->UpdateSubtreeBounds(); }

    // The middle leaf, number 950, is the first of its widget (950 = 50 * 19) and starts at x 0.
    // Switching between 0 and 1 makes every call a real change, without the leaf drifting away
    // over many iterations.
    void MoveOneLeaf() {
        layer::Layer* leaf = mLeaves[mLeaves.size() / 2];
        leaf->SetX(leaf->GetPosition().x == 0.f ? 1.f : 0.f);
    }

    // Each move lands on a leaf of another widget, so the hover changes every time.
    void HundredMoves() {
        for (const math::Point2& point : mPointer) {
            mManager.OnMouseMove(point);
        }
    }

    // Whether the last move left a widget hovered.
    bool Hovering() const { return mBoard->GetHoverWidget() != nullptr && mBoard->GetHoverWidget() != mBoard; }

    layer::Layer* Board() { return mBoard->GetLayer(); }

private:
    void Build() {
        mImage = test::ImageOf(*mRender, 16, 16, std::vector<uint32_t>(256, 0xFFFFFFFF));
        for (int g = 0; g < kGroups; ++g) {
            auto group = std::make_unique<layer::Layer>();
            // Five columns and two rows: group 7 lands at (400, 380). A group's image cells span
            // at most 188 x 370, so groups spaced 200 x 380 apart do not overlap.
            group->SetPosition({static_cast<float>((g % 5) * 200), static_cast<float>((g / 5) * 380), 0});
            mBoard->GetLayer()->AddChild(group.get());
            for (int w = 0; w < kWidgetsPerGroup; ++w) {
                auto widget = std::make_unique<widget::Widget>();
                auto* holder = new layer::Layer;
                // Two columns and five rows inside the group. The 16-pixel cells of a widget reach
                // 4 * 18 + 16 = 88 across and 3 * 18 + 16 = 70 down, which stays within the 100 x
                // 75 spacing.
                holder->SetPosition({static_cast<float>((w % 2) * 100), static_cast<float>((w / 2) * 75), 0});
                widget->SetLayer(holder, true);
                auto hits = std::make_unique<widget::WidgetHitTestListener>(widget.get());
                // The layer is given a raw pointer, so mHits keeps the listener for the life of
                // the scene. Moving the unique_ptr later does not move the object.
                holder->SetListener(hits.get());
                // The second argument puts the widget's layer under the group instead of directly
                // under the board, which gives the tree its four levels.
                mBoard->AddChild(widget.get(), group.get());
                for (int l = 0; l < kLeavesPerWidget; ++l) {
                    AddLeaf(holder, l);
                }
                mWidgets.push_back(std::move(widget));
                mHits.push_back(std::move(hits));
            }
            mGroups.push_back(std::move(group));
        }
    }

    // A point inside the leaf, in design space: none of the layers is scaled or turned.
    static math::Point2 CentreOf(const layer::Layer* leaf) {
        // Starts 4 pixels inside the leaf and adds each position up to the root. Leaf 211 is at
        // (36, 0) in a holder at (100, 0) in a group at (200, 0), so with the board at the origin
        // the point is (340, 4).
        math::Point2 point{4.f, 4.f};
        for (const layer::Layer* layer = leaf; layer != nullptr; layer = layer->GetParent()) {
            point.x += layer->GetPosition().x;
            point.y += layer->GetPosition().y;
        }
        return point;
    }

    void AddLeaf(layer::Layer* holder, int l) {
        std::unique_ptr<layer::Layer> leaf;
        // Leaves 2, 5, 8, 11, 14 and 17 are texts, so a widget has 6 texts and 13 images.
        if (l % 3 == 2) {
            // The font is a member of the scene and not reference counted here, so it has to
            // outlive the text leaves.
            auto text = std::make_unique<layer::TextLayer>(resource::ResourcePtr::Uncounted(&mFont), u"Ab");
            text->InvalidateOwnBox();
            leaf = std::move(text);
        } else {
            leaf = std::make_unique<layer::ImageLayer>(&mImage, false);
        }
        leaf->SetPosition({static_cast<float>((l % 5) * 18), static_cast<float>((l / 5) * 18), 0});
        holder->AddChild(leaf.get());
        // Creation order is kept: leaf l of widget w in group g has the index (g * 10 + w) * 19 +
        // l, on which the choice of pointer targets relies.
        mLeaves.push_back(leaf.get());
        mLeafOwners.push_back(std::move(leaf));
    }

    // Members are destroyed in reverse order, so the leaves, widgets and groups go before the
    // image, the font and finally the renderer. Keep the renderer first.
    std::unique_ptr<render::RenderDX9> mRender;
    render::BMFont mFont;
    render::Image mImage;
    widget::FrameManager mManager;
    widget::BaseBoard* mBoard;
    std::vector<std::unique_ptr<layer::Layer>> mGroups;
    std::vector<std::unique_ptr<widget::Widget>> mWidgets;
    std::vector<std::unique_ptr<widget::WidgetHitTestListener>> mHits;
    std::vector<std::unique_ptr<layer::Layer>> mLeafOwners;
    std::vector<layer::Layer*> mLeaves;
    std::vector<math::Point2> mPointer;
};

// Created at the first use and shared by all three benchmarks, so a leaf moved by one of them
// stays moved for the next.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Times the step alone; the replay of each frame to the device is left out of the figures.
template <class Prepare, class Step>
void Measure(benchmark::State& state, const std::string& name, Prepare prepare, Step step, bool present) {
    Scene& scene = TheScene();
    // Five untimed rounds let caches and buffers reach their working size; otherwise first-use
    // allocations would count against the steady state.
    for (int i = 0; i < 5; ++i) {
        prepare();
        step();
        if (present) {
            scene.Present();
        }
    }
    Figures figures;
    long long runs = 0;
    for (auto _ : state) {
        prepare();
        // Cleared after prepare, so the counters hold only what the step recomputes.
        layer::Counters() = {};
        // The allocation count is read outside the two clock readings, so reading it adds nothing
        // to the time.
        const long long before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        figures.allocations += static_cast<double>(bench::AllocationCount() - before);
        figures.parentBoxes += static_cast<double>(layer::Counters().parentBoxes);
        figures.transforms += static_cast<double>(layer::Counters().transforms);
        const double seconds = std::chrono::duration<double>(end - start).count();
        figures.seconds += seconds;
        // This time counts only for benchmarks registered with UseManualTime. Without that the
        // library's own clock would include prepare and the replay.
        state.SetIterationTime(seconds);
        if (present) {
            scene.Present();
        }
        ++runs;
    }
    const double n = static_cast<double>(runs);
    gFigures[name] = {figures.seconds / n, figures.allocations / n, figures.parentBoxes / n, figures.transforms / n};
}

void BM_UnchangedFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    // The box update belongs to the step, so its cost and its counters are part of the frame's
    // figures.
    Measure(state, "frame with no change", [] {}, [&] {
        scene.Bounds();
        scene.Frame();
    }, true);
}
BENCHMARK(BM_UnchangedFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OneLeafMoved(benchmark::State& state) {
    Scene& scene = TheScene();
    // The move itself is preparation; the step then pays for the boxes and transforms that the
    // move made stale.
    Measure(state, "frame with one leaf moved", [&] { scene.MoveOneLeaf(); }, [&] {
        scene.Bounds();
        scene.Frame();
    }, true);
}
BENCHMARK(BM_OneLeafMoved)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HundredMouseMoves(benchmark::State& state) {
    Scene& scene = TheScene();
    // One step is the whole batch of 100 moves, so the time is not per move. Nothing is recorded,
    // hence no replay.
    Measure(state, "100 mouse moves", [] {}, [&] { scene.HundredMoves(); }, false);
    // Guards against timing moves that hit nothing. Only the last move is checked.
    if (!scene.Hovering()) {
        state.SkipWithError("the moves hover no widget");
    }
}
BENCHMARK(BM_HundredMouseMoves)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintSummary() {
    // The map is sorted by name and holds only the benchmarks that ran. A step of 1 ms prints as
    // 6.00 %, since 100 * 0.001 * 60 = 6.
    for (const auto& [name, f] : gFigures) {
        std::printf("%s: %.3f ms = %.2f %% of a 16.7 ms frame; %.1f parent boxes and %.1f transforms recomputed, "
                    "%.2f allocations\n",
                    name.c_str(), f.seconds * 1e3, 100.0 * f.seconds / kFrameSeconds, f.parentBoxes, f.transforms,
                    f.allocations);
    }
    std::printf("targets: a frame under 10 %%, the 100 moves under 1 %%; one moved leaf recomputes its path of 4 "
                "boxes and 1 transform; no allocation in an unchanged frame\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
