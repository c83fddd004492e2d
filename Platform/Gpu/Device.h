#pragma once

#include "Platform/Gpu/Buffer.h"
#include "Platform/Gpu/Program.h"
#include "Platform/Gpu/Texture.h"
#include "Platform/Gpu/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace gpu {

// A graphics device drawing into a back buffer, shaped after what the engine's render backend asks of one.
// Objects it makes may outlive it (their release then does nothing on the device). Main thread only.
//
// The cooperative level is derived from the window: a full-screen window that is inactive or minimised loses
// the device; once it is back the device answers "not reset" until Reset succeeds.
class Device {
public:
    virtual ~Device() = default;

    virtual const Capabilities& GetCapabilities() const = 0;
    virtual uint32_t BackBufferWidth() const = 0;
    virtual uint32_t BackBufferHeight() const = 0;

    virtual Status TestCooperativeLevel() = 0;
    // Takes the new back-buffer size and mode and returns every state to its default: the back buffer as
    // target, no program or buffers, blending, scissor and depth off. DeviceLost while the loss lasts.
    virtual Status Reset(const PresentParameters& parameters) = 0;
    // Shows the back buffer; never waits for the vertical retrace.
    virtual Status Present() = 0;
    // Tests: the window state to derive the cooperative level from instead of the window's; nothing for the
    // window's own again.
    virtual void OverrideWindowState(std::optional<WindowState> state) = 0;
    // The window state the cooperative level is derived from: the override when one is set.
    virtual WindowState GetWindowState() const = 0;

    // Null with nothing allocated for a size of 0, above kMaxBufferBytes, or a failing device.
    virtual std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t byteSize, Pool pool) = 0;
    virtual std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t count, IndexType type, Pool pool) = 0;
    // Null with nothing allocated when IsValidTexture refuses it or the device fails.
    virtual std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                   TextureFormat format, TextureUsage usage) = 0;
    // Links two compiled stages; null with the reason in message when they do not fit or the driver fails.
    virtual std::unique_ptr<Program> CreateProgram(const shadercompiler::CompiledShader& vertex,
                                                   const shadercompiler::CompiledShader& pixel,
                                                   std::string* message) = 0;

    // Clears the whole target (the scissor does not apply): ARGB colour, depth z, stencil.
    virtual bool Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;

    // A render-target texture, or null for the back buffer. The viewport and the scissor rectangle become the
    // whole new target. False for a texture that is no render target.
    virtual bool SetRenderTarget(Texture* target) = 0;
    virtual void SetProgram(Program* program) = 0;
    virtual void SetVertexLayout(VertexLayout layout) = 0;
    virtual void SetVertexBuffer(VertexBuffer* buffer, uint32_t stride) = 0;
    virtual void SetIndexBuffer(IndexBuffer* buffer) = 0;
    // Binds a texture (or none) to a sampler register; false for a register beyond the device's.
    virtual bool SetTexture(uint32_t samplerRegister, Texture* texture) = 0;
    virtual void SetBlendMode(BlendMode mode) = 0;
    virtual void SetScissorEnable(bool enable) = 0;
    // Target pixels from the top-left corner, right and bottom exclusive; false when inverted.
    virtual bool SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void SetDepth(bool enable, bool write) = 0;

    // False without a program, layout and vertex buffer (and index buffer), or when the range leaves a buffer.
    virtual bool Draw(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    // Indices from startIndex, base vertex 0; they must lie in [minVertex, minVertex + vertexCount).
    virtual bool DrawIndexed(PrimitiveType type, uint32_t minVertex, uint32_t vertexCount, uint32_t startIndex,
                             uint32_t primitiveCount) = 0;
};

}  // namespace gpu
