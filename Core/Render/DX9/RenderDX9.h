#pragma once

#include "Core/Render/Render.h"
#include "Platform/Gpu/Device.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace render {

// The device side of the renderer, over the GPU layer. It makes the device for the window, executes the
// replayed commands and keeps drawing alive across device loss and screen-mode switches: what lives in the
// device pool is released when the device is lost and made again when it is reset.
class RenderDX9 : public Render {
public:
    // Makes the device for the window (null for none) with a back buffer of the given size and mode; null
    // with the reason in error.
    using DeviceFactory = std::function<std::unique_ptr<gpu::Device>(
        app::Window* window, const gpu::PresentParameters& parameters, std::string* error)>;
    using SleepFunction = std::function<void(uint32_t milliseconds)>;

    // The OpenGL device on the window InitRender is given.
    RenderDX9();
    // Another device: off-screen, or one that records its calls.
    explicit RenderDX9(DeviceFactory factory);
    ~RenderDX9() override;

    QVResultEnum InitRender(app::Window* window, const RenderInitParam& param) override;
    QVResultEnum PrepareSwitchScreenMode() override;
    QVResultEnum SwitchScreenMode(const RenderInitParam& param) override;
    QVResultEnum CreateTexture(std::unique_ptr<Texture>& out) override;
    QVResultEnum CreateShaderImpl(const std::string& vertexSource, const std::string& pixelSource,
                                  std::unique_ptr<ShaderImpl>& out) override;
    QVResultEnum CreateGeomShaderImpl(std::unique_ptr<ShaderImpl>& out) override;
    QVResultEnum CreateTexturedMultShaderImpl(std::unique_ptr<ShaderImpl>& out) override;
    QVResultEnum CreateTexturedTintShaderImpl(std::unique_ptr<ShaderImpl>& out) override;
    QVResultEnum CreateVertexBufferImpl(const VertexFormat& format, uint32_t count, bool dynamic,
                                        std::unique_ptr<Buffer>& out) override;
    QVResultEnum CreateIndexBufferImpl(uint32_t indexSize, uint32_t count, bool dynamic,
                                       std::unique_ptr<Buffer>& out) override;
    // A minimised window skips the frame. A full-screen window that is not active releases the device resources
    // once and then sleeps 100 ms per frame; once the device asks to be reset it is, and one more frame is
    // skipped. Resources released earlier are restored before anything is drawn again.
    bool CheckDeviceState() override;

    QVResultEnum DoClear(uint32_t flags, const float (&color)[4], float z, uint32_t stencil) override;
    QVResultEnum DoBeginScene() override { return QV_OK; }
    QVResultEnum DoEndScene() override { return QV_OK; }
    QVResultEnum DoPresent() override;
    QVResultEnum DoSetRenderTarget(Texture* texture) override;
    QVResultEnum DoSetShader(ShaderImpl* shader) override;
    QVResultEnum DoSetVertexFormat(int32_t formatId) override;
    QVResultEnum DoSetVertexBuffer(Buffer* buffer) override;
    QVResultEnum DoSetIndexBuffer(Buffer* buffer) override;
    QVResultEnum DoSetBlendMode(int32_t mode) override;
    QVResultEnum DoSetScissorEnable(bool enable) override;
    QVResultEnum DoSetScissorRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
    QVResultEnum DoSetDepth(bool enable, bool write) override;
    QVResultEnum DoDraw(int32_t type, int32_t startVertex, int32_t primitiveCount) override;
    QVResultEnum DoDrawIndexed(int32_t type, int32_t indexSize, int32_t startIndex, int32_t primitiveCount,
                               int32_t minVertex, int32_t vertexCount) override;

    // After a reset: the back buffer cleared and shown, the front end's state caches reset.
    QVResultEnum InitDeviceState();
    // Releases every device-pool resource and drops the recorded frame.
    QVResultEnum LostDevice();
    // Resets the device and restores what LostDevice released; a failure keeps the device lost.
    QVResultEnum ResetDevice();

    // Binds a texture (or none) to a sampler register for the next draws.
    QVResultEnum SetSamplerTexture(uint32_t samplerRegister, Texture* texture);

    gpu::Device* GetDevice() const { return mDevice.get(); }
    app::Window* GetWindow() const { return mWindow; }
    bool IsLost() const { return mLost; }
    bool IsWindowed() const { return mWindowed; }
    // Tests: what the renderer calls to wait while the device is lost.
    void SetSleepFunction(SleepFunction sleep) { mSleep = std::move(sleep); }

private:
    gpu::PresentParameters PresentParameters() const { return {mWidth, mHeight, mWindowed}; }
    void ReadCaps();

    DeviceFactory mFactory;
    SleepFunction mSleep;
    app::Window* mWindow = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mWindowed = true;
    std::unique_ptr<gpu::Device> mDevice;
    // The device-pool resources are released and not yet restored.
    bool mLost = false;
};

}  // namespace render
