#pragma once

#include "Platform/Gpu/DeviceBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gpu {

// A device without GL that writes every call it receives, after the same checks as the real one, into a
// list of lines ("SetBlendMode Alpha", "DrawIndexed TriangleList minVertex=0 vertices=4 startIndex=0
// indices=6"). Objects are named "#1", "#2", ... in creation order; their release is written too. Buffer
// bytes stay readable through Buffer::Bytes, texture levels through RecordedContents.
class RecordingDevice : public DeviceBase {
public:
    explicit RecordingDevice(const PresentParameters& parameters = {800, 600, true},
                             const Capabilities& capabilities = DefaultCapabilities());

    // What a common desktop device reports.
    static Capabilities DefaultCapabilities();

    const std::vector<std::string>& Calls() const { return *mCalls; }
    void ClearCalls() { mCalls->clear(); }
    // The next Reset or Present answers this status without running.
    void FailNextReset(Status status) { mNextResetFailure = status; }
    void FailNextPresent(Status status) { mNextPresentFailure = status; }
    // The level 0 bytes of a texture of this device as last unlocked; empty before.
    static const std::vector<uint8_t>& RecordedContents(const Texture& texture);

private:
    using CallLog = std::vector<std::string>;

    void Record(std::string call) { mCalls->push_back(std::move(call)); }
    uint32_t NextId() { return ++mLastId; }

    Status DoReset(const PresentParameters& parameters) override;
    Status DoPresent() override;
    void DoApplyDefaultState() override {}
    std::unique_ptr<VertexBuffer> DoCreateVertexBuffer(uint32_t byteSize, Pool pool) override;
    std::unique_ptr<IndexBuffer> DoCreateIndexBuffer(uint32_t count, IndexType type, Pool pool) override;
    std::unique_ptr<Texture> DoCreateTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                             TextureUsage usage) override;
    std::unique_ptr<Program> DoCreateProgram(const shadercompiler::CompiledShader& vertex,
                                             const shadercompiler::CompiledShader& pixel,
                                             std::string* message) override;
    bool DoClear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    void DoSetRenderTarget(Texture* target) override;
    void DoSetProgram(Program* program) override;
    void DoSetVertexLayout(VertexLayout layout) override;
    void DoSetVertexBuffer(VertexBuffer* buffer, uint32_t stride) override;
    void DoSetIndexBuffer(IndexBuffer* buffer) override;
    void DoSetTexture(uint32_t samplerRegister, Texture* texture) override;
    void DoSetBlendMode(BlendMode mode) override;
    void DoSetScissorEnable(bool enable) override;
    void DoSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DoSetDepth(bool enable, bool write) override;
    bool DoDraw(PrimitiveType type, uint32_t startVertex, uint32_t vertexCount) override;
    bool DoDrawIndexed(PrimitiveType type, uint32_t minVertex, uint32_t vertexCount, uint32_t startIndex,
                       uint32_t indexCount) override;

    std::shared_ptr<CallLog> mCalls = std::make_shared<CallLog>();
    uint32_t mLastId = 0;
    std::optional<Status> mNextResetFailure;
    std::optional<Status> mNextPresentFailure;
};

}  // namespace gpu
