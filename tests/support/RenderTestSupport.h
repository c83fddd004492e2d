#pragma once

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Math/Point4.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderInitParam.h"
#include "Platform/Gpu/RecordingDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gpu {
class GlDevice;
}
namespace render {
class Graphics;
}

namespace test {

// The layout of a screen drawn at scale 1 with an orthographic projection of its size.
render::RenderInitParam ScreenParam(uint32_t width, uint32_t height, bool windowed = true);

// A renderer on an off-screen OpenGL device of that size, the device handed to *device when asked for; null when
// no device can be made.
std::unique_ptr<render::RenderDX9> OffscreenGlRender(uint32_t width, uint32_t height, gpu::GlDevice** device = nullptr,
                                                     bool windowed = true);

// One frame on the off-screen device, cleared to the colour and drawn by draw, then replayed; its pixels as
// ARGB, top row first. Failures of the frame are reported to the running test.
std::vector<uint32_t> DrawFrame(render::RenderDX9& render, gpu::GlDevice& device, const math::Point4& clear,
                                const std::function<void(render::Graphics&)>& draw);

// A renderer whose device writes down every call it receives.
class RecordingRender {
public:
    explicit RecordingRender(gpu::Capabilities caps = gpu::RecordingDevice::DefaultCapabilities());

    // InitRender for a screen of that size.
    QVResultEnum Init(uint32_t width = 800, uint32_t height = 600, bool windowed = true);

    render::RenderDX9& Render() { return *mRender; }
    gpu::RecordingDevice& Device() { return *mDevice; }
    // The device calls since the last ClearCalls.
    const std::vector<std::string>& Calls() const { return mDevice->Calls(); }

private:
    std::unique_ptr<render::RenderDX9> mRender;
    gpu::RecordingDevice* mDevice = nullptr;
};

// The commands recorded since the last rewind, one line each: the opcode's name and its numbers ("DrawIndexed 3
// 2 0 4 0 8"); object references are left out, and shader variables show their count ("ShaderVariables 2").
std::vector<std::string> RecordedCommands(render::Render& render);

// How many draws (indexed or not) were recorded since the last rewind.
int RecordedDrawCount(render::Render& render);

// What was written into a buffer of the backend.
const uint8_t* BufferBytes(const render::Buffer* buffer);

// A texture image of ARGB values, rows from the top; a pixel counts as visible when its alpha is not 0.
render::Image ImageOf(render::Render& render, int width, int height, const std::vector<uint32_t>& argb);

}  // namespace test
