/*
 * Implements the device on a GL context, drawing into an offscreen back buffer or a texture's
 * framebuffer and touching the window's own surface when presenting. State hooks either call GL at
 * once or leave the work to PrepareDraw, which settles target, program and vertex attributes
 * before a draw. The members for the framebuffer, program and attribute buffer in use mirror GL's
 * bindings to skip repeated work, so code that changes a binding behind them must rebind it or
 * reset the member. Both factories create the context first, then the device, then run Init, which
 * must succeed before the device is used.
 */
#include "Platform/Gpu/GlDevice.h"

#include "Platform/Gpu/GlBuffer.h"
#include "Platform/Gpu/GlContext.h"
#include "Platform/Gpu/GlConventions.h"
#include "Platform/Gpu/GlProgram.h"
#include "Platform/Gpu/GlTexture.h"
#include "Platform/Gpu/VertexLayouts.h"
#include "Platform/ShaderCompiler/Semantics.h"

#include <SDL.h>

#include <algorithm>

namespace gpu {

namespace {

// PrepareDraw turns off this many slots before applying a layout, so a layout that used a slot
// above kNormalSlot would leave it enabled for the next one.
constexpr uint32_t kAttributeSlots = shadercompiler::kNormalSlot + 1;

Capabilities QueryCapabilities() {
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // Textures and the back buffer's renderbuffers share one limit, so the smaller counts. A
    // failed query leaves 0, which Init reports as a failure.
    const auto maxSize = static_cast<uint32_t>(std::max(0, std::min(maxTexture, maxRenderbuffer)));
    const bool anisotropic =
        epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    Capabilities caps;
    caps.maxPrimitiveCount = 0x00FFFFFF;
    caps.maxTextureWidth = maxSize;
    caps.maxTextureHeight = maxSize;
    caps.maxVertexIndex = 0x00FFFFFF;
    caps.maxTextureBlendStages = 8;
    caps.vertexShaderVersion = 0x300;
    caps.pixelShaderVersion = 0x300;
    caps.dxt1 = caps.dxt3 = caps.dxt5 = true;  // decoded on the CPU; the premultiplied DXT2 and DXT4 are not
    caps.scissorTest = true;
    caps.anisotropicMinification = caps.anisotropicMagnification = anisotropic;
    return caps;
}

}  // namespace

uint32_t GlDevice::WindowFlags() {
    return SDL_WINDOW_OPENGL;
}

std::unique_ptr<GlDevice> GlDevice::CreateForWindow(SDL_Window* window, const PresentParameters& parameters,
                                                    std::string* error) {
    std::shared_ptr<GlContext> context = GlContext::Create(window, error);
    if (!context) {
        return nullptr;
    }
    // From here the destructor cleans up, so a failed Init needs no release of its own.
    std::unique_ptr<GlDevice> device(new GlDevice(context, QueryCapabilities(), parameters, window, false));
    if (!device->Init(error)) {
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);
    // The watch keeps a bare pointer to the device, which the destructor has to withdraw.
    SDL_AddEventWatch(&GlDevice::OnEvent, device.get());
    return device;
}

std::unique_ptr<GlDevice> GlDevice::CreateOffscreen(const PresentParameters& parameters, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("cannot start the video subsystem: ") + SDL_GetError();
        return nullptr;
    }
    // The hidden window merely carries the context. Drawing goes to the back buffer, so the 16 x
    // 16 size puts no bound on the requested dimensions.
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, WindowFlags() | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        *error = std::string("cannot create a surface: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::shared_ptr<GlContext> context = GlContext::Create(window, error);
    if (!context) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Passing true hands over the window and the hold on the video subsystem; the destructor gives
    // both back, also when Init fails.
    std::unique_ptr<GlDevice> device(new GlDevice(context, QueryCapabilities(), parameters, window, true));
    if (!device->Init(error)) {
        return nullptr;
    }
    return device;
}

GlDevice::GlDevice(std::shared_ptr<GlContext> context, const Capabilities& capabilities,
                   const PresentParameters& parameters, SDL_Window* window, bool ownsWindow)
    : DeviceBase(capabilities, parameters), mContext(std::move(context)), mWindow(window), mOwnsWindow(ownsWindow) {}

// The order matters: the event watch goes first so that no event reaches a dying device, GL names
// are deleted while the context still exists, and the context is destroyed before the window it
// was made on.
GlDevice::~GlDevice() {
    if (!mOwnsWindow) {
        SDL_DelEventWatch(&GlDevice::OnEvent, this);
    }
    if (mContext->MakeCurrent()) {
        glDeleteSamplers(static_cast<GLsizei>(kSamplerCount), mSamplers);
        glDeleteVertexArrays(1, &mVertexArray);
        glDeleteFramebuffers(1, &mBackBuffer);
        glDeleteRenderbuffers(1, &mBackColor);
        glDeleteRenderbuffers(1, &mBackDepthStencil);
    }
    mContext->Destroy();
    if (mOwnsWindow) {
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool GlDevice::Init(std::string* error) {
    // The back buffer must exist before the default state is applied below, because that step
    // binds it as the target.
    if (GetCapabilities().maxTextureWidth == 0 || !AllocateBackBuffer(BackBufferWidth(), BackBufferHeight())) {
        *error = "cannot create a back buffer of " + std::to_string(BackBufferWidth()) + " x " +
                 std::to_string(BackBufferHeight());
        return false;
    }
    glGenVertexArrays(1, &mVertexArray);
    // A core profile has no default vertex array, so this one stays bound for the attribute
    // pointers and draws that follow.
    glBindVertexArray(mVertexArray);
    glGenSamplers(static_cast<GLsizei>(kSamplerCount), mSamplers);
    for (uint32_t i = 0; i < kSamplerCount; ++i) {
        gl::ConfigureSampler(mSamplers[i]);
        // Sampler objects override a texture's own filter and wrap settings, so they stay on their
        // units while textures come and go.
        glBindSampler(i, mSamplers[i]);
    }
    DoApplyDefaultState();
    if (glGetError() != GL_NO_ERROR) {
        *error = "the driver failed to set up the device";
        return false;
    }
    return true;
}

int GlDevice::OnEvent(void* device, SDL_Event* event) {
    auto* self = static_cast<GlDevice*>(device);
    // A watch sees the events of all windows, so those of others are passed over. SDL ignores the
    // value a watch returns.
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(self->mWindow)) {
        self->ObserveWindow();
    }
    return 0;
}

WindowState GlDevice::NativeWindowState() const {
    if (mOwnsWindow) {
        return {};
    }
    const uint32_t flags = SDL_GetWindowFlags(mWindow);
    // SDL's desktop full-screen flag contains this bit too, so both kinds of full screen count.
    return {(flags & SDL_WINDOW_FULLSCREEN) != 0, (flags & SDL_WINDOW_INPUT_FOCUS) != 0,
            (flags & SDL_WINDOW_MINIMIZED) != 0};
}

bool GlDevice::AllocateBackBuffer(uint32_t width, uint32_t height) {
    // Bad sizes are turned away before any GL call, so an existing back buffer keeps its storage
    // and contents.
    if (width == 0 || height == 0 || width > GetCapabilities().maxTextureWidth ||
        height > GetCapabilities().maxTextureHeight) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // The names are made once; a resize gives the same renderbuffers new storage.
    if (mBackBuffer == 0) {
        glGenFramebuffers(1, &mBackBuffer);
        glGenRenderbuffers(1, &mBackColor);
        glGenRenderbuffers(1, &mBackDepthStencil);
    }
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    glBindRenderbuffer(GL_RENDERBUFFER, mBackColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, mBackDepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, mBackBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mBackColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mBackDepthStencil);
    mFramebufferInUse = mBackBuffer;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
}

Status GlDevice::DoReset(const PresentParameters& parameters) {
    if (!mContext->MakeCurrent()) {
        return Status::DriverInternalError;
    }
    // An unchanged size keeps the present storage.
    if (parameters.width == BackBufferWidth() && parameters.height == BackBufferHeight()) {
        return Status::Ok;
    }
    return AllocateBackBuffer(parameters.width, parameters.height) ? Status::Ok : Status::OutOfVideoMemory;
}

Status GlDevice::DoPresent() {
    if (!mContext->MakeCurrent()) {
        return Status::DriverInternalError;
    }
    // An offscreen device has nothing to show; the flush just makes sure the driver starts on the
    // queued commands.
    if (mOwnsWindow) {
        glFlush();
        return Status::Ok;
    }
    int width = 0;
    int height = 0;
    // The drawable size is in pixels, which can exceed the window size on high-density displays.
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    gl::BlitToWindow(mBackBuffer, BackBufferWidth(), BackBufferHeight(), width, height, mScissorEnabled);
    SDL_GL_SwapWindow(mWindow);
    // The blit left the window bound for drawing; without this the next draw would miss the back
    // buffer.
    BindTarget();
    return Status::Ok;
}

void GlDevice::DoApplyDefaultState() {
    gl::ApplyDefaultState();
    mScissorEnabled = false;
    mDepthWrite = true;
    glUseProgram(0);
    mProgramInUse = 0;
    for (uint32_t i = 0; i < kSamplerCount; ++i) {
        gl::BindSampledTexture(i, 0);
    }
    // Forces the next draw to set its attributes again, whichever storage it uses.
    mVertexInputChanged = true;
    DoSetRenderTarget(nullptr);
}

std::unique_ptr<VertexBuffer> GlDevice::DoCreateVertexBuffer(uint32_t byteSize, Pool pool) {
    return std::make_unique<GlVertexBuffer>(SharedBindings(), mContext, byteSize, pool);
}

std::unique_ptr<IndexBuffer> GlDevice::DoCreateIndexBuffer(uint32_t count, IndexType type, Pool pool) {
    return std::make_unique<GlIndexBuffer>(SharedBindings(), mContext, count, type, pool);
}

std::unique_ptr<Texture> GlDevice::DoCreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                   TextureFormat format, TextureUsage usage) {
    std::unique_ptr<Texture> texture =
        GlTexture::Create(SharedBindings(), mContext, width, height, levels, format, usage);
    // Creation may bind framebuffers of its own, so the current target and its viewport are set
    // again.
    BindTarget();
    return texture;
}

std::unique_ptr<Program> GlDevice::DoCreateProgram(const shadercompiler::CompiledShader& vertex,
                                                   const shadercompiler::CompiledShader& pixel,
                                                   std::string* message) {
    std::unique_ptr<Program> program = GlProgram::Create(SharedBindings(), mContext, vertex, pixel, message);
    // Creation may leave another program current. Name 0 belongs to no program, so the next
    // PrepareDraw is bound to call glUseProgram.
    mProgramInUse = 0;
    return program;
}

GLuint GlDevice::TargetFramebuffer() const {
    const Texture* target = Bound().renderTarget;
    return target != nullptr ? static_cast<const GlTexture*>(target)->Framebuffer() : mBackBuffer;
}

void GlDevice::BindTarget() {
    mFramebufferInUse = TargetFramebuffer();
    gl::BindTarget(mFramebufferInUse, TargetWidth(), TargetHeight());
}

// A render target released while bound leaves the back buffer as the target.
void GlDevice::EnsureTarget() {
    // GL falls back to framebuffer 0, the window, when the bound framebuffer is deleted. Comparing
    // names catches that before a clear or draw.
    if (mFramebufferInUse != TargetFramebuffer()) {
        BindTarget();
    }
}

bool GlDevice::DoClear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    EnsureTarget();
    gl::ClearTarget(flags, argb, z, stencil, mScissorEnabled, mDepthWrite);
    return true;
}

// The target comes from Bound(), not from the argument, so Bound() must already hold the new one.
// The scissor rectangle is reset to the whole target, while the scissor test stays on or off as it
// was.
void GlDevice::DoSetRenderTarget(Texture*) {
    BindTarget();
    gl::ApplyScissorRect(0, 0, static_cast<int32_t>(TargetWidth()), static_cast<int32_t>(TargetHeight()));
}

// Nothing to do yet: PrepareDraw reads the program from Bound() at the draw.
void GlDevice::DoSetProgram(Program*) {}

void GlDevice::DoSetVertexLayout(VertexLayout) {
    mVertexInputChanged = true;
}

void GlDevice::DoSetVertexBuffer(VertexBuffer*, uint32_t) {
    mVertexInputChanged = true;
}

// DoDrawIndexed binds the index storage itself, since a lock may have moved it.
void GlDevice::DoSetIndexBuffer(IndexBuffer*) {}

void GlDevice::DoSetTexture(uint32_t samplerRegister, Texture* texture) {
    gl::BindSampledTexture(samplerRegister, texture != nullptr ? static_cast<GlTexture*>(texture)->Name() : 0);
}

void GlDevice::DoSetBlendMode(BlendMode mode) {
    gl::ApplyBlendMode(mode);
}

void GlDevice::DoSetScissorEnable(bool enable) {
    mScissorEnabled = enable;
    if (enable) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlDevice::DoSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    gl::ApplyScissorRect(left, top, right, bottom);
}

void GlDevice::DoSetDepth(bool enable, bool write) {
    gl::ApplyDepth(enable, write);
    // ApplyDepth leaves the mask alone when the test goes off, so the member must too. After
    // (true, false) and then (false, true) the mask is still off, and a clear restores it to off.
    if (enable) {
        mDepthWrite = write;
    }
}

// Needs a program, a vertex buffer and a layout bound. It runs before the range uploads, which go
// to the same storage because no lock comes between.
void GlDevice::PrepareDraw() {
    EnsureTarget();
    auto* program = static_cast<GlProgram*>(Bound().program);
    if (program->Name() != mProgramInUse) {
        mProgramInUse = program->Name();
        glUseProgram(mProgramInUse);
    }
    // Set at each draw, because the half-pixel shift depends on the size of the target bound now.
    program->PrepareDraw(gl::ClipTransform(TargetWidth(), TargetHeight()));
    // A dynamic buffer moves to other storage at each lock; the attributes must follow it.
    const GLuint storage = static_cast<GlVertexBuffer*>(Bound().vertexBuffer)->Object().Name();
    if (mVertexInputChanged || storage != mAttributeBuffer) {
        mVertexInputChanged = false;
        mAttributeBuffer = storage;
        glBindBuffer(GL_ARRAY_BUFFER, storage);
        // Slots of the previous layout would otherwise stay enabled and go on reading their old
        // buffer.
        for (uint32_t slot = 0; slot < kAttributeSlots; ++slot) {
            glDisableVertexAttribArray(slot);
        }
        for (const VertexAttribute& attribute : LayoutInfo(*BoundLayout()).attributes) {
            gl::SetVertexAttribute(attribute, Bound().vertexStride);
        }
    }
}

bool GlDevice::DoDraw(PrimitiveType type, uint32_t startVertex, uint32_t vertexCount) {
    PrepareDraw();
    auto* vertices = static_cast<GlVertexBuffer*>(Bound().vertexBuffer);
    const uint64_t stride = Bound().vertexStride;
    // The 64-bit stride keeps the products from wrapping at 32 bits. Start 10, count 4 and stride
    // 24 upload 96 bytes from offset 240.
    vertices->Object().PrepareRange(*vertices, startVertex * stride, vertexCount * stride);
    glDrawArrays(gl::PrimitiveMode(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
    return true;
}

bool GlDevice::DoDrawIndexed(PrimitiveType type, uint32_t minVertex, uint32_t vertexCount, uint32_t startIndex,
                             uint32_t indexCount) {
    PrepareDraw();
    auto* vertices = static_cast<GlVertexBuffer*>(Bound().vertexBuffer);
    auto* indices = static_cast<GlIndexBuffer*>(Bound().indexBuffer);
    const uint64_t stride = Bound().vertexStride;
    const uint64_t indexSize = indices->IndexSize();
    vertices->Object().PrepareRange(*vertices, minVertex * stride, uint64_t{vertexCount} * stride);
    // With 16-bit indices, start 6 and count 3 give offset 12 and 6 bytes. The draw call below
    // takes the same byte offset in its pointer argument.
    indices->Object().PrepareRange(*indices, startIndex * indexSize, indexCount * indexSize);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->Object().Name());
    const GLenum glType = indices->GetIndexType() == IndexType::U16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // The range's end is inclusive: minVertex 10 with 4 vertices covers 10 to 13. The count must
    // be at least 1, or the end falls below the start and GL rejects the draw.
    glDrawRangeElements(gl::PrimitiveMode(type), minVertex, minVertex + vertexCount - 1,
                        static_cast<GLsizei>(indexCount), glType,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex * indexSize)));
    return true;
}

bool GlDevice::ReadPixels(Texture* target, std::vector<uint32_t>* argb) {
    // A null target means the back buffer. A texture must belong to this device and be a render
    // target, as others are refused before argb is touched.
    if (target != nullptr && (target->Owner() != &Bound() || target->Usage() != TextureUsage::RenderTarget)) {
        return false;
    }
    const uint32_t width = target != nullptr ? target->Width() : BackBufferWidth();
    const uint32_t height = target != nullptr ? target->Height() : BackBufferHeight();
    argb->assign(size_t{width} * height, 0);
    gl::ReadTarget(target != nullptr ? static_cast<GlTexture*>(target)->Framebuffer() : mBackBuffer, width, height,
                   argb->data());
    // Reading moved GL's read binding; this puts both the read and draw bindings back on the
    // current target.
    BindTarget();
    return glGetError() == GL_NO_ERROR;
}

}  // namespace gpu
