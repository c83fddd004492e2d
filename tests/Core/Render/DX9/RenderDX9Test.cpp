/*
 * Runs the renderer against a recording device and checks the calls it makes, the log lines it
 * writes and the results it returns. The fixture's Frame follows the application's order: ask
 * whether the device is ready, record a scene, present, then replay the command buffer. Tests
 * change the window state or queue a failure between frames, then look at what the next frames do.
 * They cover start-up, loss and reset, screen mode switches, and recovery from commands or scenes
 * that failed half way.
 */
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/VertexBuffer.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using gpu::WindowState;

// The members are, in order, full screen, active and minimised.
constexpr WindowState kWindowed{false, true, false};
constexpr WindowState kWindowedMinimised{false, false, true};
constexpr WindowState kFullScreenActive{true, true, false};
constexpr WindowState kFullScreenInactive{true, false, false};

size_t CountStarting(const Lines& lines, const std::string& start) {
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // rfind a prefix test that does not scan the rest.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&start](const std::string& line) { return line.rfind(start, 0) == 0; }));
}

bool Has(const Lines& lines, const std::string& line) {
    // The whole line must match, so log lines have to be given with their tab and line break.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Holds a full-screen 800 x 600 renderer with focus, and records its sleeps instead of waiting.
// The log is cleared after start-up, so tests can compare it whole.
class RenderDX9Test : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(800, 600, false), QV_OK);
        test::CaptureMainLog().Clear();
        Render().SetSleepFunction([this](uint32_t milliseconds) { mSlept.push_back(milliseconds); });
        mImage = test::ImageOf(Render(), 2, 2, std::vector<uint32_t>(4, 0xFFFF0000));
        Device().OverrideWindowState(kFullScreenActive);
    }

    render::RenderDX9& Render() { return mRecording.Render(); }
    gpu::RecordingDevice& Device() { return mRecording.Device(); }

    // One frame as the application draws it: false when the device was not ready.
    bool Frame(const std::function<void(render::Graphics&)>& draw = {}) {
        // Asking about the device is where a loss is noticed, resources are released and a reset
        // is tried, so a refused frame may still have changed the renderer.
        if (!Render().IsDeviceReady()) {
            return false;
        }
        EXPECT_EQ(Render().BeginScene(), QV_OK);
        {
            render::Graphics graphics(&Render());
            graphics.Clear(render::CLEAR_TARGET, {0, 0, 0, 1}, 1.f, 0);
            if (draw) {
                draw(graphics);
            } else {
                graphics.DrawImage(mImage).Translate(10, 10);
            }
        }
        EXPECT_EQ(Render().EndScene(), QV_OK);
        EXPECT_EQ(Render().Present(), QV_OK);
        // The result is stored rather than expected to be QV_OK, because several tests want the
        // replay to fail. True therefore means only that the frame was recorded and replayed.
        mReplay = Render().ReplayCommandBuffer();
        return true;
    }

    test::RecordingRender mRecording;
    std::vector<uint32_t> mSlept;
    // Declared after mRecording, so it is destroyed before the renderer it was created with.
    render::Image mImage;
    QVResultEnum mReplay = QV_OK;
    // A reference to the live capture, not a copy: it shows lines logged later and is emptied when
    // the capture is cleared.
    const Lines& mLog = test::CaptureMainLog().text;
};

TEST(RenderDX9InitTest, RefusesDevicesWithoutTheIndexRangeOrScissor) {
    // 65535 is the largest 16-bit index, so 65534 is one short and is refused. The scissor case
    // fails with a sufficient index range, which keeps the two conditions apart.
    const struct {
        uint32_t maxVertexIndex;
        bool scissor;
        QVResultEnum result;
    } cases[] = {
        {65534, true, QV_FAIL},
        {65535, true, QV_OK},
        {65535, false, QV_FAIL},
    };
    for (const auto& c : cases) {
        gpu::Capabilities caps = gpu::RecordingDevice::DefaultCapabilities();
        caps.maxVertexIndex = c.maxVertexIndex;
        caps.scissorTest = c.scissor;
        test::RecordingRender recording(caps);
        test::CaptureMainLog().Clear();
        EXPECT_EQ(recording.Init(), c.result) << c.maxVertexIndex << " " << c.scissor;
        // Also holds in the refused cases: the capabilities are logged before they are judged.
        EXPECT_EQ(test::CaptureMainLog().text.front(), "Max texture Width: 8192\n");
    }
}

TEST(RenderDX9InitTest, StartsWithABlackFrameAndFailsWithoutADevice) {
    test::RecordingRender recording;
    ASSERT_EQ(recording.Init(), QV_OK);
    const Lines& calls = recording.Calls();
    const auto clear = std::find(calls.begin(), calls.end(), "Clear 3 FF000000 1 0");
    ASSERT_NE(clear, calls.end());
    // The black clear must be followed directly by a present, with no other device call between.
    EXPECT_EQ(*(clear + 1), "Present");

    render::RenderDX9 none(
        [](app::Window*, const gpu::PresentParameters&, std::string* error) -> std::unique_ptr<gpu::Device> {
            *error = "no display";
            return nullptr;
        });
    test::CaptureMainLog().Clear();
    EXPECT_EQ(none.InitRender(nullptr, test::ScreenParam(800, 600)), QV_FAIL);
    EXPECT_NE(test::CaptureMainLog().text.back().find("no display"), std::string::npos);
}

// A full-screen window that has no focus yet (the user clicked elsewhere during the start) starts with a lost
// device: the start succeeds and the frames wait for the focus; another failed present still fails it.
TEST(RenderDX9InitTest, AStartWithoutFocusInFullScreenIsALossNotAFailure) {
    for (const bool failPresent : {false, true}) {
        gpu::RecordingDevice* device = nullptr;
        render::RenderDX9 render([&](app::Window*, const gpu::PresentParameters& parameters,
                                     std::string*) -> std::unique_ptr<gpu::Device> {
            auto recording = std::make_unique<gpu::RecordingDevice>(parameters);
            // Each run has one reason to misbehave: without failPresent the window is inactive,
            // with it the window is active and only the queued present error is left.
            recording->OverrideWindowState(gpu::WindowState{true, failPresent, false});
            if (failPresent) {
                recording->FailNextPresent(gpu::Status::DriverInternalError);
            }
            device = recording.get();
            return recording;
        });
        render.SetSleepFunction([](uint32_t) {});
        ASSERT_EQ(render.InitRender(nullptr, test::ScreenParam(800, 600, false)), failPresent ? QV_FAIL : QV_OK);
        if (!failPresent) {
            EXPECT_FALSE(render.IsDeviceReady());
            device->OverrideWindowState(gpu::WindowState{true, true, false});
            // This call does the reset and its own answer is not used; the one after it must
            // report the device ready.
            render.IsDeviceReady();  // reset after the loss
            EXPECT_TRUE(render.IsDeviceReady());
        }
    }
}

TEST_F(RenderDX9Test, LeavingFullScreenReleasesOnceSleepsAndRestoresOnReturn) {
    ASSERT_TRUE(Frame());
    // Drops the calls and log lines of the healthy frame, so the counts below belong to the loss
    // alone.
    Device().ClearCalls();
    test::CaptureMainLog().Clear();

    Device().OverrideWindowState(kFullScreenInactive);
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Render().IsLost());
    EXPECT_EQ(mLog, (Lines{"RenderDX9::LostDevice()\n"}));
    EXPECT_TRUE(mSlept.empty()) << "the first frame releases";
    // Two vertex and two index buffers, the same four that are created again after the reset. The
    // image's texture is not among them.
    EXPECT_EQ(CountStarting(Device().Calls(), "Release"), 4u) << "the dynamic buffers of the four caches";
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Frame());
    // Three frames were refused, but the first did the release without sleeping; the other two
    // slept 100 milliseconds each.
    EXPECT_EQ(mSlept, (std::vector<uint32_t>{100, 100}));
    EXPECT_EQ(mLog.size(), 1u) << "released once";

    Device().ClearCalls();
    Device().OverrideWindowState(kFullScreenActive);
    EXPECT_FALSE(Frame()) << "the frame of the reset is skipped";
    EXPECT_FALSE(Render().IsLost());
    // The log was not cleared since the loss, so a second release would show up here as an extra
    // line.
    EXPECT_EQ(mLog, (Lines{"RenderDX9::LostDevice()\n", "RenderDX9::ResetDevice()\n", "\tD3D_OK\n",
                           "RenderDX9::InitDeviceState()\n"}));
    EXPECT_EQ(CountStarting(Device().Calls(), "CreateVertexBuffer"), 2u);
    EXPECT_EQ(CountStarting(Device().Calls(), "CreateIndexBuffer"), 2u);
    EXPECT_TRUE(Has(Device().Calls(), "Reset 800x600 full screen"));

    Device().ClearCalls();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(mReplay, QV_OK);
    EXPECT_EQ(CountStarting(Device().Calls(), "DrawIndexed TriangleList"), 1u);
    // The renderer skips states it believes are already set. After a reset the device has lost
    // them, so that memory has to be forgotten too.
    EXPECT_TRUE(Has(Device().Calls(), "SetBlendMode Alpha")) << "state is sent again after the reset";
}

TEST_F(RenderDX9Test, AMinimisedWindowSkipsFramesWithoutSleepingOrReleasing) {
    Device().OverrideWindowState(kWindowedMinimised);
    Device().ClearCalls();
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(mSlept.empty());
    EXPECT_FALSE(Render().IsLost());
    // A windowed device is not lost when minimised, so skipping a frame must not touch the device
    // at all.
    EXPECT_TRUE(Device().Calls().empty());
    Device().OverrideWindowState(kWindowed);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(mReplay, QV_OK);
}

TEST_F(RenderDX9Test, ANotResetDeviceIsReleasedBeforeItIsReset) {
    // The loss came and went between two frames: the renderer never saw it lost.
    Device().OverrideWindowState(kFullScreenInactive);
    // By the next frame the window is active again, yet the device still needs a reset. The log
    // must show the release first, as the dynamic buffers have to be gone before it.
    Device().OverrideWindowState(kFullScreenActive);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(mLog, (Lines{"RenderDX9::LostDevice()\n", "RenderDX9::ResetDevice()\n", "\tD3D_OK\n",
                           "RenderDX9::InitDeviceState()\n"}));
    EXPECT_TRUE(Frame());
    EXPECT_EQ(mReplay, QV_OK);
}

TEST_F(RenderDX9Test, ReleasedResourcesAreRestoredBeforeTheNextDraw) {
    ASSERT_EQ(Render().PrepareSwitchScreenMode(), QV_OK);  // a switch that never completed
    // The window was active throughout; the released resources alone must make this frame reset
    // the device instead of drawing without its buffers.
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(std::find(mLog.begin(), mLog.end(), "RenderDX9::ResetDevice()\n") != mLog.end());
    EXPECT_FALSE(Render().IsLost());
    EXPECT_TRUE(Frame());
    EXPECT_EQ(mReplay, QV_OK);
}

TEST_F(RenderDX9Test, AFailedResetKeepsTheDeviceLost) {
    // The logged names are compared exactly, including the space before the line break in the
    // second one.
    const struct {
        gpu::Status status;
        const char* logged;
    } cases[] = {
        {gpu::Status::DriverInternalError, "\tD3DERR_DRIVERINTERNALERROR\n"},
        {gpu::Status::OutOfVideoMemory, "\tD3DERR_OUTOFVIDEOMEMORY \n"},
        {gpu::Status::DeviceLost, "\tD3DERR_DEVICELOST\n"},
    };
    Device().OverrideWindowState(kFullScreenInactive);
    EXPECT_FALSE(Frame());
    Device().OverrideWindowState(kFullScreenActive);
    for (const auto& c : cases) {
        // Cleared in each pass, so that a match comes from this status and not from an earlier
        // one.
        test::CaptureMainLog().Clear();
        // The failure applies to one reset only, so each pass queues its own and the first frame
        // after the loop can succeed in resetting.
        Device().FailNextReset(c.status);
        EXPECT_FALSE(Frame());
        EXPECT_TRUE(Render().IsLost());
        EXPECT_TRUE(Has(mLog, c.logged)) << c.logged;
    }
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Render().IsLost());
    EXPECT_TRUE(Frame());
}

TEST_F(RenderDX9Test, ASwitchOfScreenModeResetsTheDeviceToTheNewLayout) {
    ASSERT_TRUE(Frame());
    render::RenderInitParam layout = test::ScreenParam(1024, 768, true);
    // The resources are released first, because the reset in SwitchScreenMode needs the dynamic
    // buffers gone.
    ASSERT_EQ(Render().PrepareSwitchScreenMode(), QV_OK);
    ASSERT_EQ(Render().SwitchScreenMode(layout), QV_OK);
    EXPECT_TRUE(Has(Device().Calls(), "Reset 1024x768 windowed"));
    // The projection maps the width onto the clip range from -1 to 1, so its x scale is 2 / 1024;
    // a stale layout would still give 2 / 800.
    EXPECT_FLOAT_EQ(Render().GetProjection().m[0], 2.f / 1024.f);
    // The overridden state still says full screen and has to be brought in line with the new mode.
    Device().OverrideWindowState(kWindowed);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(mReplay, QV_OK);
}

TEST_F(RenderDX9Test, AFailedPresentIsLoggedByName) {
    Device().FailNextPresent(gpu::Status::DeviceLost);
    // Present is only recorded here, so the frame itself goes through and the error appears in the
    // replay result.
    ASSERT_TRUE(Frame());
    EXPECT_EQ(mReplay, QV_FAIL);
    EXPECT_EQ(std::vector<std::string>(mLog.end() - 2, mLog.end()),
              (Lines{"mDevice->Present failed\n", "\tD3DERR_DEVICELOST\n"}));
}

TEST_F(RenderDX9Test, UnknownBlendModesAndPrimitiveTypesFallBack) {
    Device().ClearCalls();
    EXPECT_EQ(Render().DoSetBlendMode(7), QV_OK);
    // An unknown mode is accepted but must not reach the device.
    EXPECT_TRUE(Device().Calls().empty());

    ASSERT_TRUE(Frame([this](render::Graphics& graphics) {
        render::SVertexGeom* vertices = nullptr;
        render::LockRecord lock;
        // Lock hands out room for nine vertices in the renderer's cache, along with the record
        // DrawCustom needs to find them again.
        ASSERT_EQ(Render().GetVertexCache<render::SVertexGeom>()->Lock(9, vertices, lock), QV_OK);
        std::fill(vertices, vertices + 9, render::SVertexGeom{0, 0, 0, 0xFFFFFFFF});
        // Nine vertices make three triangles. No primitive type is chosen here, and the call must
        // come out as a triangle list.
        graphics.DrawCustom(9, vertices, lock)->mPrimitiveCount = 3;
    }));
    EXPECT_EQ(mReplay, QV_OK);
    EXPECT_TRUE(Has(Device().Calls(), "Draw TriangleList start=0 vertices=9"));
}

TEST_F(RenderDX9Test, AFailingCommandDoesNotWedgeTheFramesAfterIt) {
    // A shader variable whose constant the shader lacks fails when the frame is replayed.
    render::ShaderTextured broken;
    std::unique_ptr<render::ShaderImpl> pair;
    ASSERT_EQ(Render().CreateTexturedMultShaderImpl(pair), QV_OK);
    ASSERT_EQ(broken.SetRender(&Render()), QV_OK);
    // The shader pair is moved into the shader, so from here on it is reached through GetImpl.
    ASSERT_EQ(broken.Adopt(std::move(pair)), QV_OK);
    render::ShaderScalarVariable<math::Point4, 1>* missing = nullptr;
    ASSERT_EQ(broken.GetImpl()->AddVariable("missing", render::STAGE_PIXEL, missing), QV_OK);

    ASSERT_TRUE(Frame([&](render::Graphics& graphics) {
        graphics.SetShader(&broken);
        graphics.DrawImage(mImage);
    }));
    EXPECT_EQ(mReplay, QV_FAIL);
    // The command buffer must be rewound even when a command fails; otherwise the next frame would
    // be added behind the failed one and replay it again.
    EXPECT_EQ(Render().GetCommandBuffer().GetPosition(), 0u);

    // Two frames, so that leftovers surfacing only in the second are caught as well.
    for (int frame = 0; frame < 2; ++frame) {
        Device().ClearCalls();
        ASSERT_TRUE(Frame());
        EXPECT_EQ(mReplay, QV_OK);
        EXPECT_EQ(CountStarting(Device().Calls(), "DrawIndexed"), 1u) << "only this frame's draw";
        EXPECT_EQ(CountStarting(Device().Calls(), "Present"), 1u);
    }
}

TEST_F(RenderDX9Test, AFrameAbandonedInsideItsSceneDoesNotBlockTheNext) {
    ASSERT_TRUE(Render().IsDeviceReady());
    ASSERT_EQ(Render().BeginScene(), QV_OK);
    {
        render::Graphics graphics(&Render());
        graphics.DrawImage(mImage);
    }  // the frame failed here: no EndScene, no replay
    // The vertices of the abandoned draw were never replayed, so their buffer is still locked when
    // the next frame starts.
    EXPECT_TRUE(Render().GetVertexCache<render::SVertex2D>()->GetMain()->IsLocked());

    Device().ClearCalls();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(mReplay, QV_OK);
    // One draw means that the abandoned image was dropped, not carried over into this frame.
    EXPECT_EQ(CountStarting(Device().Calls(), "DrawIndexed"), 1u);
    EXPECT_FALSE(Render().GetVertexCache<render::SVertex2D>()->GetMain()->IsLocked());

    // The same when the next frame begins a scene without asking about the device first.
    ASSERT_EQ(Render().BeginScene(), QV_OK);
    // A scene is already open here; beginning another must discard it and succeed, and the replay
    // below must still run cleanly.
    EXPECT_EQ(Render().BeginScene(), QV_OK);
    Render().EndScene();
    EXPECT_EQ(Render().ReplayCommandBuffer(), QV_OK);
}

}  // namespace
