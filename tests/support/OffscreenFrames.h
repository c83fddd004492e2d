#pragma once

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"

#include <functional>
#include <memory>

namespace test {

// The renderer on an off-screen OpenGL device, for benchmarks that record frames and replay them; any
// failure aborts, since a benchmark has no one to report to.
class OffscreenFrames {
public:
    OffscreenFrames(uint32_t width, uint32_t height);

    // Records a frame cleared to black and drawn by draw; Replay sends it and rewinds the command buffer.
    void Record(const std::function<void(render::Graphics&)>& draw);
    void Replay();
    // The draw calls recorded since the last replay.
    int RecordedDraws();

    render::RenderDX9& Render() { return *mRender; }

private:
    std::unique_ptr<render::RenderDX9> mRender;
};

}  // namespace test
