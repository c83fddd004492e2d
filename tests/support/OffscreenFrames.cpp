/*
 * Records frames into the renderer's command buffer and replays them on a device without a window.
 * Record makes one frame, RecordedDraws may then count its draws, and Replay sends it; the count
 * must come before Replay, which rewinds the buffer.
 */
#include "support/OffscreenFrames.h"

#include "Platform/Gpu/GlDevice.h"
#include "support/RenderTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace test {

OffscreenFrames::OffscreenFrames(uint32_t width, uint32_t height) {
    mRender = std::make_unique<render::RenderDX9>([](app::Window*, const gpu::PresentParameters& parameters,
                                                     std::string* error) -> std::unique_ptr<gpu::Device> {
        return gpu::GlDevice::CreateOffscreen(parameters, error);
    });
    if (mRender->InitRender(nullptr, ScreenParam(width, height)) != QV_OK) {
        std::fprintf(stderr, "no OpenGL device\n");
        std::abort();
    }
}

void OffscreenFrames::Record(const std::function<void(render::Graphics&)>& draw) {
    if (!mRender->IsDeviceReady()) {
        std::abort();
    }
    mRender->BeginScene();
    {
        // Scoped so that graphics is gone before the scene ends.
        render::Graphics graphics(mRender.get());
        graphics.Clear(render::CLEAR_TARGET, {0, 0, 0, 1}, 1.f, 0);
        draw(graphics);
    }
    mRender->EndScene();
    mRender->Present();
}

void OffscreenFrames::Replay() {
    if (mRender->ReplayCommandBuffer() != QV_OK) {
        std::abort();
    }
}

int OffscreenFrames::RecordedDraws() {
    int draws = 0;
    for (const std::string& line : RecordedCommands(*mRender)) {
        // Matches only at the start of the line; each match adds 1.
        draws += line.rfind("Draw", 0) == 0;
    }
    return draws;
}

}  // namespace test
