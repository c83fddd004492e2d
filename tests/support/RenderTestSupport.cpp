/*
 * Sets up renderers on a recording or an off-screen OpenGL device and lets tests look at what they
 * produce. Drawing first lands in the renderer's command buffer; RecordedCommands decodes that
 * buffer into text, while ReplayCommandBuffer is the step DrawFrame takes before it reads pixels
 * back. Both kinds of renderer get their device from a factory given to RenderDX9, and the raw
 * device pointers kept beside them are borrowed, not owned. The decoder must follow the payload
 * layout of each opcode exactly, because the buffer is read strictly from front to back.
 */
#include "support/RenderTestSupport.h"

#include "Core/Render/DX9/IndexBufferImplDX9.h"
#include "Core/Render/DX9/VertexBufferImplDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/OpacityMask.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/Texture.h"
#include "Platform/Gpu/GlDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace test {

namespace {

// Pixels given whole, as a decoder would deliver them.
class PixelImageData : public render::ImageData {
public:
    // The vector must hold at least width * height values, since ReadPixels indexes it by these
    // sizes without a check.
    PixelImageData(int width, int height, const std::vector<uint32_t>& argb) : mArgb(argb) {
        mWidth = width;
        mHeight = height;
    }

    QVResultEnum Open(base::Stream&, const base::WString&) override { return QV_OK; }
    QVResultEnum ReadPixels(uint32_t pitch, void* pixels, render::OpacityMask& mask) override {
        for (int y = 0; y < mHeight; ++y) {
            // The pitch is in bytes and may exceed the packed row, so target and source advance
            // separately: with a width of 3 and a pitch of 16, row 1 starts at target byte 16 but
            // at source element 3.
            auto* row = static_cast<uint8_t*>(pixels) + size_t{pitch} * static_cast<size_t>(y);
            std::memcpy(row, mArgb.data() + static_cast<size_t>(y * mWidth), static_cast<size_t>(mWidth) * 4);
            for (int x = 0; x < mWidth; ++x) {
                // Only the alpha byte counts: 0x01000000 sets the mask bit, 0x00FFFFFF does not.
                if ((mArgb[static_cast<size_t>(y * mWidth + x)] >> 24) != 0) {
                    mask.Set(x, y);
                }
            }
        }
        return QV_OK;
    }

private:
    std::vector<uint32_t> mArgb;
};

// Puts a space before each number, so the result can follow an opcode name directly: "Draw" and
// three values give "Draw 4 0 2". Bytes print as numbers, and floats with six decimals, as in
// "1.000000". A payload that ends early throws instead of yielding made-up values.
template <class T>
std::string Numbers(render::CommandBuffer& in, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        T value{};
        if (in.Take(value) != QV_OK) {
            throw std::runtime_error("short payload");
        }
        text += ' ';
        text += std::to_string(value);
    }
    return text;
}

// Addresses differ between runs and would spoil comparisons, but their bytes still have to be
// consumed to reach the next field.
void SkipPointer(render::CommandBuffer& in) {
    void* object = nullptr;
    if (in.TakePointer(object) != QV_OK) {
        throw std::runtime_error("short payload");
    }
}

}  // namespace

// Screen and window get the same size, which keeps the scale at 1.
render::RenderInitParam ScreenParam(uint32_t width, uint32_t height, bool windowed) {
    render::RenderInitParam param;
    param.mWidth = width;
    param.mHeight = height;
    param.mWindowWidth = width;
    param.mWindowHeight = height;
    param.mWindowed = windowed;
    param.mMakeOrthoProjection = true;
    return param;
}

// The factory captures this, so the object must stay at its address for as long as the factory may
// run. mDevice is null until then, so Device and Calls need a successful Init first.
RecordingRender::RecordingRender(gpu::Capabilities caps) {
    mRender = std::make_unique<render::RenderDX9>([this, caps](app::Window*, const gpu::PresentParameters& parameters,
                                                               std::string*) -> std::unique_ptr<gpu::Device> {
        auto device = std::make_unique<gpu::RecordingDevice>(parameters, caps);
        // The plain pointer is taken before ownership leaves with the return value; it is valid
        // only while the renderer keeps this device.
        mDevice = device.get();
        return device;
    });
}

QVResultEnum RecordingRender::Init(uint32_t width, uint32_t height, bool windowed) {
    return mRender->InitRender(nullptr, ScreenParam(width, height, windowed));
}

// Decodes a copy of the buffer, so the read position of the renderer's own buffer is not disturbed
// and the commands can still be replayed or listed again.
std::vector<std::string> RecordedCommands(render::Render& render) {
    render::CommandBuffer& recorded = render.GetCommandBuffer();
    render::CommandBuffer in;
    // The write position marks the end of what was recorded, and the loop below stops there.
    const base::u32 end = recorded.GetPosition();
    in.Write(recorded.GetData(), end);
    in.Rewind();
    std::vector<std::string> lines;
    while (in.GetPosition() < end) {
        int32_t opcode = 0;
        in.Take(opcode);
        // Each case has to consume exactly the payload of its opcode; one byte too few or too many
        // would make the next opcode be read from the wrong place.
        switch (opcode) {
            case render::CMD_CLEAR:
                lines.push_back("Clear" + Numbers<int32_t>(in, 1) + Numbers<float>(in, 5) + Numbers<uint32_t>(in, 1));
                break;
            case render::CMD_BEGIN_SCENE:
                lines.push_back("BeginScene");
                break;
            case render::CMD_END_SCENE:
                lines.push_back("EndScene");
                break;
            case render::CMD_PRESENT:
                lines.push_back("Present");
                break;
            case render::CMD_SET_RENDER_TARGET:
                SkipPointer(in);
                lines.push_back("SetRenderTarget");
                break;
            case render::CMD_SET_BACK_BUFFER:
                lines.push_back("SetBackBuffer");
                break;
            case render::CMD_SET_SHADER:
                SkipPointer(in);
                lines.push_back("SetShader");
                break;
            case render::CMD_SHADER_VARIABLES: {
                // Only the pair knows the sizes of its variables' payloads: let it read them.
                render::ShaderImpl* shader = nullptr;
                // The shader is called through the recorded pointer, so it must still be alive
                // when the commands are listed.
                in.TakePointer(shader);
                uint8_t count = 0;
                in.Take(count);
                // The count was only peeked at for the text. ReplayVariables starts at that byte,
                // so the position goes back by one.
                in.Seek(-1, base::SEEK_FROM_CURRENT);
                shader->ReplayVariables(in);
                lines.push_back("ShaderVariables " + std::to_string(count));
                break;
            }
            case render::CMD_SET_VERTEX_FORMAT:
                lines.push_back("SetVertexFormat" + Numbers<int32_t>(in, 1));
                break;
            case render::CMD_SET_VERTEX_BUFFER:
                SkipPointer(in);
                lines.push_back("SetVertexBuffer");
                break;
            case render::CMD_SET_INDEX_BUFFER:
                SkipPointer(in);
                lines.push_back("SetIndexBuffer");
                break;
            case render::CMD_SET_BLEND_MODE:
                lines.push_back("SetBlendMode" + Numbers<int32_t>(in, 1));
                break;
            case render::CMD_SCISSOR_ENABLE:
                lines.push_back("ScissorEnable" + Numbers<uint8_t>(in, 1));
                break;
            case render::CMD_SCISSOR_RECT:
                lines.push_back("ScissorRect" + Numbers<int32_t>(in, 4));
                break;
            case render::CMD_DEPTH: {
                // The second byte is present only when depth is enabled, so the line has two
                // numbers after an enable of 1 and just "Depth 0" otherwise.
                uint8_t enable = 0;
                in.Take(enable);
                lines.push_back("Depth " + std::to_string(enable) + (enable != 0 ? Numbers<uint8_t>(in, 1) : ""));
                break;
            }
            case render::CMD_DRAW:
                lines.push_back("Draw" + Numbers<int32_t>(in, 3));
                break;
            case render::CMD_DRAW_INDEXED:
                lines.push_back("DrawIndexed" + Numbers<int32_t>(in, 6));
                break;
            case render::CMD_END_OF_FRAME:
                lines.push_back("EndOfFrame");
                break;
            default:
                lines.push_back("Unknown " + std::to_string(opcode));
                break;
        }
    }
    return lines;
}

// A buffer with a vertex format is taken to be a vertex buffer, one without to be an index buffer.
// The casts are unchecked, so the buffer must come from the DX9 backend.
const uint8_t* BufferBytes(const render::Buffer* buffer) {
    if (buffer->GetFormat() != nullptr) {
        return static_cast<const render::VertexBufferImplDX9*>(buffer)->GetDeviceBuffer()->Bytes();
    }
    return static_cast<const render::IndexBufferImplDX9*>(buffer)->GetDeviceBuffer()->Bytes();
}

render::Image ImageOf(render::Render& render, int width, int height, const std::vector<uint32_t>& argb) {
    std::unique_ptr<render::Texture> texture;
    PixelImageData pixels(width, height, argb);
    // The texture is used only after CreateTexture succeeded; a failure of either step throws, so
    // callers need not test the image.
    if (render.CreateTexture(texture) != QV_OK || texture->CreateFromImage(pixels) != QV_OK) {
        throw std::runtime_error("cannot make a test texture");
    }
    return render::Image(std::move(texture));
}

int RecordedDrawCount(render::Render& render) {
    int draws = 0;
    for (const std::string& line : RecordedCommands(render)) {
        // The match is at the start of the line, so "Draw" and "DrawIndexed" both count, each
        // adding 1.
        draws += line.rfind("Draw", 0) == 0;
    }
    return draws;
}

// The factory keeps the address in device and writes through it whenever it runs, so that variable
// must live as long as the factory may be called. The stored pointer belongs to the renderer and
// is to be used only when the result is not null.
std::unique_ptr<render::RenderDX9> OffscreenGlRender(uint32_t width, uint32_t height, gpu::GlDevice** device,
                                                     bool windowed) {
    auto render = std::make_unique<render::RenderDX9>([device](app::Window*, const gpu::PresentParameters& parameters,
                                                               std::string* error) -> std::unique_ptr<gpu::Device> {
        std::unique_ptr<gpu::GlDevice> made = gpu::GlDevice::CreateOffscreen(parameters, error);
        if (device != nullptr) {
            *device = made.get();
        }
        return made;
    });
    if (render->InitRender(nullptr, ScreenParam(width, height, windowed)) != QV_OK) {
        return nullptr;
    }
    return render;
}

std::vector<uint32_t> DrawFrame(render::RenderDX9& render, gpu::GlDevice& device, const math::Point4& clear,
                                const std::function<void(render::Graphics&)>& draw) {
    std::vector<uint32_t> pixels;
    // EXPECT checks do not stop the function, so after a failure the remaining steps still run and
    // the returned pixels may be empty.
    EXPECT_TRUE(render.IsDeviceReady());
    EXPECT_EQ(render.BeginScene(), QV_OK);
    {
        // The block destroys the Graphics object before EndScene, so it cannot record anything
        // after the scene is closed.
        render::Graphics graphics(&render);
        graphics.Clear(render::CLEAR_TARGET, clear, 1.f, 0);
        draw(graphics);
    }
    EXPECT_EQ(render.EndScene(), QV_OK);
    EXPECT_EQ(render.Present(), QV_OK);
    // The calls above are recorded, so the replay has to come before the pixels are read.
    EXPECT_EQ(render.ReplayCommandBuffer(), QV_OK);
    EXPECT_TRUE(device.ReadPixels(nullptr, &pixels));
    return pixels;
}

}  // namespace test
