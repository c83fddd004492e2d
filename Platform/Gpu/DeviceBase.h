/*
 * Splits a graphics device into a checked public half and an implementation half, joined by
 * virtual Do operations. A bind call such as SetVertexBuffer checks its argument, records it and
 * only then calls its Do counterpart, which can read the result through Bound. Implementations
 * must hand SharedBindings to the objects they make, since both the ownership check and the
 * unbinding on release depend on that one Bindings object.
 */
#pragma once

#include "Platform/Gpu/Bindings.h"
#include "Platform/Gpu/CooperativeLevel.h"
#include "Platform/Gpu/Device.h"

#include <memory>
#include <optional>

namespace gpu {

// What every device shares: the cooperative level, the bindings, and the checks that keep a call from
// reaching the implementation with sizes, objects or ranges it cannot take. Implementations fill the Do
// operations, which run only after those checks.
class DeviceBase : public Device {
public:
    const Capabilities& GetCapabilities() const override { return mCapabilities; }
    // Both sizes follow the last successful Reset; during DoReset they still give the old ones.
    uint32_t BackBufferWidth() const override { return mParameters.width; }
    uint32_t BackBufferHeight() const override { return mParameters.height; }

    Status TestCooperativeLevel() override;
    Status Reset(const PresentParameters& parameters) override;
    Status Present() override;
    void OverrideWindowState(std::optional<WindowState> state) override;
    WindowState GetWindowState() const override;

    std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t byteSize, Pool pool) override;
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t count, IndexType type, Pool pool) override;
    std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                           TextureUsage usage) override;
    std::unique_ptr<Program> CreateProgram(const shadercompiler::CompiledShader& vertex,
                                           const shadercompiler::CompiledShader& pixel,
                                           std::string* message) override;

    bool Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    bool SetRenderTarget(Texture* target) override;
    void SetProgram(Program* program) override;
    void SetVertexLayout(VertexLayout layout) override;
    void SetVertexBuffer(VertexBuffer* buffer, uint32_t stride) override;
    void SetIndexBuffer(IndexBuffer* buffer) override;
    bool SetTexture(uint32_t samplerRegister, Texture* texture) override;
    void SetBlendMode(BlendMode mode) override;
    void SetScissorEnable(bool enable) override;
    bool SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void SetDepth(bool enable, bool write) override;

    bool Draw(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    bool DrawIndexed(PrimitiveType type, uint32_t minVertex, uint32_t vertexCount, uint32_t startIndex,
                     uint32_t primitiveCount) override;

protected:
    DeviceBase(const Capabilities& capabilities, const PresentParameters& parameters);

    // Objects made by the implementation need this very pointer; one with other bindings would be
    // refused or bound as null.
    const std::shared_ptr<Bindings>& SharedBindings() const { return mBindings; }
    const Bindings& Bound() const { return *mBindings; }
    // Empty until a layout is set and again after a successful Reset; draws are refused meanwhile.
    std::optional<VertexLayout> BoundLayout() const { return mLayout; }
    uint32_t TargetWidth() const;
    uint32_t TargetHeight() const;

    // Feeds the window's state to the loss emulation; also called on the window's own events.
    void ObserveWindow();
    // An override does not stop this call: GetWindowState evaluates it first and then picks, so
    // implementations must be able to answer at any time.
    virtual WindowState NativeWindowState() const { return {}; }

    // Brings the back buffer to the new parameters; the default state is applied after.
    virtual Status DoReset(const PresentParameters& parameters) = 0;
    // Runs only when no loss is current; a pending reset alone does not stop it.
    virtual Status DoPresent() = 0;
    // Called by Reset after the bindings and layout are cleared, so Bound already describes the
    // defaults. The constructor here does not call it.
    virtual void DoApplyDefaultState() = 0;
    // The size is nonzero and at most kMaxBufferBytes; the index variant has its byte size checked
    // the same way.
    virtual std::unique_ptr<VertexBuffer> DoCreateVertexBuffer(uint32_t byteSize, Pool pool) = 0;
    virtual std::unique_ptr<IndexBuffer> DoCreateIndexBuffer(uint32_t count, IndexType type, Pool pool) = 0;
    virtual std::unique_ptr<Texture> DoCreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                     TextureFormat format, TextureUsage usage) = 0;
    // The stages arrive in the right order, with pixel inputs matched by semantic and sampler
    // registers in range; other failures are reported through message.
    virtual std::unique_ptr<Program> DoCreateProgram(const shadercompiler::CompiledShader& vertex,
                                                     const shadercompiler::CompiledShader& pixel,
                                                     std::string* message) = 0;
    virtual bool DoClear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;
    // The bindings are updated before each of these runs.
    virtual void DoSetRenderTarget(Texture* target) = 0;
    virtual void DoSetProgram(Program* program) = 0;
    virtual void DoSetVertexLayout(VertexLayout layout) = 0;
    virtual void DoSetVertexBuffer(VertexBuffer* buffer, uint32_t stride) = 0;
    virtual void DoSetIndexBuffer(IndexBuffer* buffer) = 0;
    // Unlike buffers and the program, a texture has no slot in the bindings; null stands for none.
    virtual void DoSetTexture(uint32_t samplerRegister, Texture* texture) = 0;
    virtual void DoSetBlendMode(BlendMode mode) = 0;
    virtual void DoSetScissorEnable(bool enable) = 0;
    virtual void DoSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void DoSetDepth(bool enable, bool write) = 0;
    // Counts are of vertices and indices, checked against the bound buffers.
    virtual bool DoDraw(PrimitiveType type, uint32_t startVertex, uint32_t vertexCount) = 0;
    // Not called for zero primitives.
    virtual bool DoDrawIndexed(PrimitiveType type, uint32_t minVertex, uint32_t vertexCount, uint32_t startIndex,
                               uint32_t indexCount) = 0;

private:
    template <typename T>
    T* Own(T* object) const;
    bool VerticesFit(uint64_t first, uint64_t count) const;
    bool IndicesFit(uint64_t first, uint64_t count, uint64_t minVertex, uint64_t vertexCount) const;

    Capabilities mCapabilities;
    PresentParameters mParameters;
    // Shared with the objects made here and kept as one object for the device's life, so releases
    // after the device is gone still find it.
    std::shared_ptr<Bindings> mBindings = std::make_shared<Bindings>();
    std::optional<VertexLayout> mLayout;
    CooperativeLevel mCooperativeLevel;
    std::optional<WindowState> mWindowOverride;
};

}  // namespace gpu
