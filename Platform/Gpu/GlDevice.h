#pragma once

#include "Platform/Gpu/DeviceBase.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace gpu {

class GlContext;

// The device over OpenGL 3.3 core. The back buffer is a framebuffer object of the present parameters' size;
// a window device blits it to the window at Present, an off-screen device keeps it for ReadPixels.
class GlDevice : public DeviceBase {
public:
    // The window must have been made with WindowFlags(). Null with the reason on failure.
    static std::unique_ptr<GlDevice> CreateForWindow(SDL_Window* window, const PresentParameters& parameters,
                                                     std::string* error);
    // A device with no visible surface (SDL's offscreen video driver serves where there is no display).
    static std::unique_ptr<GlDevice> CreateOffscreen(const PresentParameters& parameters, std::string* error);
    // The SDL window flags a window needs for a device.
    static uint32_t WindowFlags();

    ~GlDevice() override;

    // The pixels of a render target (null: the back buffer) as ARGB values, rows from the top.
    bool ReadPixels(Texture* target, std::vector<uint32_t>* argb);

private:
    GlDevice(std::shared_ptr<GlContext> context, const Capabilities& capabilities,
             const PresentParameters& parameters, SDL_Window* window, bool ownsWindow);
    bool Init(std::string* error);
    static int OnEvent(void* device, SDL_Event* event);

    WindowState NativeWindowState() const override;
    Status DoReset(const PresentParameters& parameters) override;
    Status DoPresent() override;
    void DoApplyDefaultState() override;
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

    bool AllocateBackBuffer(uint32_t width, uint32_t height);
    GLuint TargetFramebuffer() const;
    // Binds the bound target's framebuffer again after a call that bound another one.
    void BindTarget();
    void EnsureTarget();
    void PrepareDraw();

    std::shared_ptr<GlContext> mContext;
    SDL_Window* mWindow;
    bool mOwnsWindow;
    GLuint mBackBuffer = 0;
    GLuint mBackColor = 0;
    GLuint mBackDepthStencil = 0;
    GLuint mVertexArray = 0;
    GLuint mSamplers[kSamplerCount] = {};
    GLuint mFramebufferInUse = 0;
    GLuint mProgramInUse = 0;
    bool mVertexInputChanged = true;
    GLuint mAttributeBuffer = 0;  // the storage the vertex attributes point into
    bool mScissorEnabled = false;
    bool mDepthWrite = true;
};

}  // namespace gpu
