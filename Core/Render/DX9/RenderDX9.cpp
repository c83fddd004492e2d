/*
 * Carries out the renderer's commands on a GPU device and brings that device back after a loss.
 * InitRender makes the device through the factory, reads its limits and shows one cleared frame
 * before the base class sets itself up. CheckDeviceState decides whether a frame may be drawn and
 * drives recovery: LostDevice releases resources and sets mLost, ResetDevice restores them and
 * clears it. The Do functions translate front-end values into device calls and turn the outcome
 * into QV_OK or QV_FAIL. Resources come from the Create functions, which hand an object out only
 * when it was made.
 */
#include "Core/Render/DX9/RenderDX9.h"

#include "Core/App/Window.h"
#include "Core/Base/Log.h"
#include "Core/Render/DX9/IndexBufferImplDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/DX9/VertexBufferImplDX9.h"
#include "Core/Render/Shaders/DX9/BuiltInShaders.h"
#include "Core/Render/Shaders/DX9/ShaderImplDX9.h"
#include "Core/Render/VertexFormat.h"
#include "Platform/Desktop/Window.h"
#include "Platform/Gpu/GlDevice.h"

#include <chrono>
#include <optional>
#include <thread>

namespace render {

namespace {

// The wait keeps the frame loop from spinning at full speed while nothing can be drawn.
constexpr uint32_t kLostSleepMilliseconds = 100;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

// A code without a case gives no layout, and DoSetVertexFormat then fails, so a new vertex format
// needs an entry here as well as its record.
std::optional<gpu::VertexLayout> LayoutOfFvf(uint32_t fvf) {
    switch (fvf) {
        case 0x41C2:
            return gpu::VertexLayout::Vertex2D;
        case 0x42:
            return gpu::VertexLayout::VertexGeom;
        case 0x4102:
            return gpu::VertexLayout::VertexRT;
        default:
            return std::nullopt;
    }
}

// PRIM_TRIANGLE_LIST has no case of its own: it takes the default, and so does an unknown type.
gpu::PrimitiveType PrimitiveOf(int32_t type) {
    switch (type) {
        case PRIM_POINT_LIST:
            return gpu::PrimitiveType::PointList;
        case PRIM_LINE_LIST:
            return gpu::PrimitiveType::LineList;
        case PRIM_LINE_STRIP:
            return gpu::PrimitiveType::LineStrip;
        case PRIM_TRIANGLE_STRIP:
            return gpu::PrimitiveType::TriangleStrip;
        case PRIM_TRIANGLE_FAN:
            return gpu::PrimitiveType::TriangleFan;
        default:
            return gpu::PrimitiveType::TriangleList;
    }
}

QVResultEnum ResultOf(bool ok) {
    return ok ? QV_OK : QV_FAIL;
}

// The factory of the default constructor. The handle is checked as well as the window, because the
// native window is reached through it; the reason left in error ends up in InitRender's log line.
std::unique_ptr<gpu::Device> CreateWindowDevice(app::Window* window, const gpu::PresentParameters& parameters,
                                                std::string* error) {
    if (window == nullptr || window->GetHandle() == nullptr) {
        *error = "the window does not exist";
        return nullptr;
    }
    return gpu::GlDevice::CreateForWindow(window->GetHandle()->GetNative(), parameters, error);
}

}  // namespace

RenderDX9::RenderDX9() : RenderDX9(&CreateWindowDevice) {}

RenderDX9::RenderDX9(DeviceFactory factory)
    : mFactory(std::move(factory)),
      mSleep([](uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }) {
    // These flags belong to the base class, so they are assigned in the body; an initialiser list
    // can name only a class's own members.
    mResetStateOnBeginScene = false;
    mResendStateOnTargetChange = false;
    mResendScissorOnTargetChange = true;
}

// The base destructor runs only after this class's members are gone. The front end is therefore
// taken down here, while the device still exists, and the device goes second.
RenderDX9::~RenderDX9() {
    DestroyFrontEnd();
    mDevice.reset();
}

QVResultEnum RenderDX9::InitRender(app::Window* window, const RenderInitParam& param) {
    // The mode and size must be stored before the factory is called, since PresentParameters()
    // builds its result from them.
    mWindow = window;
    mWindowed = param.mWindowed;
    mWidth = param.mWidth;
    mHeight = param.mHeight;
    std::string error;
    // An empty factory counts as no device; the log line then has no reason to show.
    mDevice = mFactory ? mFactory(window, PresentParameters(), &error) : nullptr;
    if (!mDevice) {
        QV_LOG(u"RenderDX9::InitRender: no device: %s\n", error);
        return QV_FAIL;
    }
    ReadCaps();
    QV_LOG(u"Max texture Width: %d\n", mCaps.mMaxTextureWidth);
    QV_LOG(u"Max texture Height: %d\n", mCaps.mMaxTextureHeight);
    // Every 16-bit index must be usable, up to 65535, and clipping relies on the scissor test; a
    // device that lacks either is refused.
    if (mCaps.mMaxVertexIndex < 0xFFFF || !mCaps.mScissorTest) {
        return QV_FAIL;
    }
    // Clearing and presenting once proves that the device works before anything is built on it,
    // and the window starts out black.
    if (!mDevice->SetRenderTarget(nullptr) ||
        !mDevice->Clear(gpu::kClearTarget | gpu::kClearDepth, kOpaqueBlack, 1.f, 0)) {
        return QV_FAIL;
    }
    // A full-screen window that has no focus yet starts lost; the frames wait for it like for any loss.
    if (const gpu::Status shown = mDevice->Present(); shown != gpu::Status::Ok && shown != gpu::Status::DeviceLost) {
        return QV_FAIL;
    }
    // The base class comes last, when the device and mCaps are ready for use.
    return Render::InitRender(window, param);
}

// Copies the device's limits into the front end's form, so that code such as TextureDX9 can ask
// mCaps without touching the device. Shader versions are compared as one number with the major
// version in the high byte: 0x101 passes the 1.0 test but not the 2.0 test.
void RenderDX9::ReadCaps() {
    const gpu::Capabilities& caps = mDevice->GetCapabilities();
    mCaps.mMaxPrimitiveCount = caps.maxPrimitiveCount;
    mCaps.mMaxTextureWidth = caps.maxTextureWidth;
    mCaps.mMaxTextureHeight = caps.maxTextureHeight;
    mCaps.mMaxVertexIndex = caps.maxVertexIndex;
    mCaps.mThreeBlendStages = caps.maxTextureBlendStages >= 3;
    mCaps.mVertexShader10 = caps.vertexShaderVersion >= 0x100;
    mCaps.mVertexShader20 = caps.vertexShaderVersion >= 0x200;
    mCaps.mPixelShader10 = caps.pixelShaderVersion >= 0x100;
    mCaps.mPixelShader20 = caps.pixelShaderVersion >= 0x200;
    mCaps.mDxt1 = caps.dxt1;
    mCaps.mDxt2 = caps.dxt2;
    mCaps.mDxt3 = caps.dxt3;
    mCaps.mDxt4 = caps.dxt4;
    mCaps.mDxt5 = caps.dxt5;
    mCaps.mScissorTest = caps.scissorTest;
    mCaps.mAnisotropicMin = caps.anisotropicMinification;
    mCaps.mAnisotropicMag = caps.anisotropicMagnification;
}

// The last step of ResetDevice, run when all resources are back. A loss reported by Present is
// accepted here too; the next CheckDeviceState sees it and starts over.
QVResultEnum RenderDX9::InitDeviceState() {
    QV_LOG(u"RenderDX9::InitDeviceState()\n");
    if (!mDevice->SetRenderTarget(nullptr) ||
        !mDevice->Clear(gpu::kClearTarget | gpu::kClearDepth, kOpaqueBlack, 1.f, 0)) {
        return QV_FAIL;
    }
    // A full-screen window that has no focus yet starts lost; the frames wait for it like for any loss.
    if (const gpu::Status shown = mDevice->Present(); shown != gpu::Status::Ok && shown != gpu::Status::DeviceLost) {
        return QV_FAIL;
    }
    // A reset puts device state back to its defaults, so remembered values no longer match the
    // device; without this, a state could be taken as already set and not sent again.
    ResetStateCaches();
    return QV_OK;
}

// The first half of a recovery, with ResetDevice as the second. It does not touch the device
// itself, and it always reports success because the results of the individual releases are not
// looked at.
QVResultEnum RenderDX9::LostDevice() {
    QV_LOG(u"RenderDX9::LostDevice()\n");
    // Recorded commands can refer to resources whose device objects go next, so they are dropped
    // first.
    DropRecordedCommands();
    for (Buffer* buffer : GetBuffers()) {
        buffer->ReleaseDeviceObjects();
    }
    for (Texture* texture : GetTextures()) {
        texture->ReleaseDeviceObjects();
    }
    for (ShaderImpl* shader : GetShaderImpls()) {
        shader->OnRelease();
    }
    mLost = true;
    return QV_OK;
}

// Expects LostDevice to have run. The order is device, resources, then device state, and mLost is
// cleared only when all three succeed. While it stays set, CheckDeviceState does not let a frame
// through and tries again on later calls.
QVResultEnum RenderDX9::ResetDevice() {
    QV_LOG(u"RenderDX9::ResetDevice()\n");
    const gpu::Status status = mDevice->Reset(PresentParameters());
    switch (status) {
        case gpu::Status::Ok:
            QV_LOG(u"\tD3D_OK\n");
            break;
        // These exits come before any resource is restored, because nothing can be made on a
        // device that is not reset.
        case gpu::Status::DeviceLost:
            QV_LOG(u"\tD3DERR_DEVICELOST\n");
            return QV_FAIL;
        case gpu::Status::DriverInternalError:
            QV_LOG(u"\tD3DERR_DRIVERINTERNALERROR\n");
            return QV_FAIL;
        case gpu::Status::OutOfVideoMemory:
            QV_LOG(u"\tD3DERR_OUTOFVIDEOMEMORY \n");
            return QV_FAIL;
        default:
            return QV_FAIL;
    }
    // One failure does not stop the loops: the other resources still get their turn, and the
    // failure is kept in result. TextureDX9::Restore leaves a texture that already exists alone,
    // so a repeated pass makes only what is missing.
    QVResultEnum result = QV_OK;
    for (Buffer* buffer : GetBuffers()) {
        if (buffer->Restore() != QV_OK) {
            result = QV_FAIL;
        }
    }
    for (Texture* texture : GetTextures()) {
        if (texture->Restore() != QV_OK) {
            result = QV_FAIL;
        }
    }
    for (ShaderImpl* shader : GetShaderImpls()) {
        shader->OnRestore();
    }
    if (result == QV_OK) {
        result = InitDeviceState();
    }
    if (result == QV_OK) {
        mLost = false;
    }
    return result;
}

// Call this before SwitchScreenMode, which resets the device and needs the device-pool resources
// gone by then.
QVResultEnum RenderDX9::PrepareSwitchScreenMode() {
    return LostDevice();
}

// The new mode and size are stored first because ResetDevice reads them through
// PresentParameters(). If the reset fails they stay stored, so later attempts from
// CheckDeviceState use the new mode, not the old one.
QVResultEnum RenderDX9::SwitchScreenMode(const RenderInitParam& param) {
    mWindowed = param.mWindowed;
    mWidth = param.mWidth;
    mHeight = param.mHeight;
    SetScreenTransform(param);
    return ResetDevice();
}

// Returns true only when the device answers Ok and nothing is waiting to be restored. Each
// recovery step ends in false, even a successful one. Example: a full-screen window loses focus,
// so the first call releases and the following ones sleep; focus returns, one call resets and
// returns false, and the next returns true.
bool RenderDX9::CheckDeviceState() {
    if (!mDevice) {
        return false;
    }
    const gpu::WindowState window = mDevice->GetWindowState();
    // Focus matters only in full screen: a window on the desktop goes on drawing while another one
    // is active, as long as it is not minimised.
    const bool mayDraw = window.fullScreen ? window.active && !window.minimised : !window.minimised;
    if (!mayDraw) {
        // A minimised desktop window keeps its resources and does not sleep here, because hiding
        // it is not a loss.
        if (!window.fullScreen) {
            return false;
        }
        // mLost makes the release happen once per loss; later calls find it set and only wait.
        if (!mLost) {
            LostDevice();
        } else {
            mSleep(kLostSleepMilliseconds);
        }
        return false;
    }
    switch (mDevice->TestCooperativeLevel()) {
        case gpu::Status::Ok:
            if (!mLost) {
                return true;
            }
            ResetDevice();  // released earlier without a reset since: restore before drawing again
            return false;
        // The device cannot be reset yet, so after the release this only waits for the status to
        // change to DeviceNotReset or Ok.
        case gpu::Status::DeviceLost:
            if (!mLost) {
                LostDevice();
            }
            mSleep(kLostSleepMilliseconds);
            return false;
        case gpu::Status::DeviceNotReset:
            if (!mLost) {
                LostDevice();  // the device-pool resources must go before a reset
            }
            ResetDevice();
            return false;
        default:
            return false;
    }
}

// The new texture is empty; it gets device memory from one of its own create functions.
QVResultEnum RenderDX9::CreateTexture(std::unique_ptr<Texture>& out) {
    out = std::make_unique<TextureDX9>(*this);
    return QV_OK;
}

QVResultEnum RenderDX9::CreateShaderImpl(const std::string& vertexSource, const std::string& pixelSource,
                                         std::unique_ptr<ShaderImpl>& out) {
    return ShaderImplDX9::Create(this, vertexSource, pixelSource, out);
}

// The built-in shaders take the same path as any other source, so a failure to build one comes
// back to the caller in the same way.
QVResultEnum RenderDX9::CreateGeomShaderImpl(std::unique_ptr<ShaderImpl>& out) {
    return CreateShaderImpl(kGeomShaderSources.mVertex, kGeomShaderSources.mPixel, out);
}

QVResultEnum RenderDX9::CreateTexturedMultShaderImpl(std::unique_ptr<ShaderImpl>& out) {
    return CreateShaderImpl(kTexturedMultShaderSources.mVertex, kTexturedMultShaderSources.mPixel, out);
}

QVResultEnum RenderDX9::CreateTexturedTintShaderImpl(std::unique_ptr<ShaderImpl>& out) {
    return CreateShaderImpl(kTexturedTintShaderSources.mVertex, kTexturedTintShaderSources.mPixel, out);
}

// On failure out keeps its old value, and the half-made buffer is freed with the local pointer.
QVResultEnum RenderDX9::CreateVertexBufferImpl(const VertexFormat& format, uint32_t count, bool dynamic,
                                               std::unique_ptr<Buffer>& out) {
    auto buffer = std::make_unique<VertexBufferImplDX9>(*this, format, count, dynamic);
    const QVResultEnum result = buffer->Create();
    if (result != QV_OK) {
        return result;
    }
    out = std::move(buffer);
    return QV_OK;
}

QVResultEnum RenderDX9::CreateIndexBufferImpl(uint32_t indexSize, uint32_t count, bool dynamic,
                                              std::unique_ptr<Buffer>& out) {
    // IndexBufferImplDX9 treats any size other than 2 as 32-bit, so a wrong size has to be stopped
    // here.
    if (indexSize != 2 && indexSize != 4) {
        return QV_FAIL;
    }
    auto buffer = std::make_unique<IndexBufferImplDX9>(*this, indexSize, count, dynamic);
    const QVResultEnum result = buffer->Create();
    if (result != QV_OK) {
        return result;
    }
    out = std::move(buffer);
    return QV_OK;
}

QVResultEnum RenderDX9::DoClear(uint32_t flags, const float (&color)[4], float z, uint32_t stencil) {
    // The device takes one packed 32-bit colour, so the four floats are converted in the order the
    // array holds them; flags go through unchanged and must be the device's own clear bits.
    const uint32_t argb = math::Point4(color[0], color[1], color[2], color[3]).ToARGB();
    return ResultOf(mDevice->Clear(flags, argb, z, stencil));
}

// Failures are only logged and reported. Even a lost device leaves mLost alone, because releasing
// and resetting belong to CheckDeviceState, which finds the loss on its next call.
QVResultEnum RenderDX9::DoPresent() {
    const gpu::Status status = mDevice->Present();
    if (status == gpu::Status::Ok) {
        return QV_OK;
    }
    QV_LOG(u"mDevice->Present failed\n");
    switch (status) {
        case gpu::Status::OutOfMemory:
            QV_LOG(u"\tE_OUTOFMEMORY\n");
            break;
        case gpu::Status::OutOfVideoMemory:
            QV_LOG(u"\tD3DERR_OUTOFVIDEOMEMORY\n");
            break;
        case gpu::Status::DriverInternalError:
            QV_LOG(u"\tD3DERR_DRIVERINTERNALERROR\n");
            break;
        case gpu::Status::DeviceLost:
            QV_LOG(u"\tD3DERR_DEVICELOST\n");
            break;
        case gpu::Status::InvalidCall:
            QV_LOG(u"\tD3DERR_INVALIDCALL\n");
            break;
        default:
            break;
    }
    return QV_FAIL;
}

QVResultEnum RenderDX9::DoSetRenderTarget(Texture* texture) {
    // No texture means the back buffer.
    if (texture == nullptr) {
        return ResultOf(mDevice->SetRenderTarget(nullptr));
    }
    gpu::Texture* surface = static_cast<TextureDX9*>(texture)->GetDeviceTexture();
    // A texture without a device object must fail here: passing its null on would select the back
    // buffer and draw over the screen.
    return ResultOf(surface != nullptr && mDevice->SetRenderTarget(surface));
}

QVResultEnum RenderDX9::DoSetShader(ShaderImpl* shader) {
    mDevice->SetProgram(shader != nullptr ? static_cast<ShaderImplDX9*>(shader)->GetProgram() : nullptr);
    return QV_OK;
}

// The id is an index into the list of registered formats; the negative check comes before the
// conversion to an unsigned size.
QVResultEnum RenderDX9::DoSetVertexFormat(int32_t formatId) {
    const std::vector<const VertexFormat*>& formats = VertexFormat::GetFormats();
    if (formatId < 0 || static_cast<size_t>(formatId) >= formats.size()) {
        return QV_FAIL;
    }
    const std::optional<gpu::VertexLayout> layout = LayoutOfFvf(formats[static_cast<size_t>(formatId)]->mFvf);
    if (!layout) {
        return QV_FAIL;
    }
    mDevice->SetVertexLayout(*layout);
    return QV_OK;
}

QVResultEnum RenderDX9::DoSetVertexBuffer(Buffer* buffer) {
    // The cast is unchecked, so the buffer must come from CreateVertexBufferImpl. Null stays null
    // through it and unbinds, with a stride of 0.
    auto* vertices = static_cast<VertexBufferImplDX9*>(buffer);
    mDevice->SetVertexBuffer(vertices != nullptr ? vertices->GetDeviceBuffer() : nullptr,
                             vertices != nullptr ? vertices->GetStride() : 0);
    return QV_OK;
}

QVResultEnum RenderDX9::DoSetIndexBuffer(Buffer* buffer) {
    auto* indices = static_cast<IndexBufferImplDX9*>(buffer);
    mDevice->SetIndexBuffer(indices != nullptr ? indices->GetDeviceBuffer() : nullptr);
    return QV_OK;
}

QVResultEnum RenderDX9::DoSetBlendMode(int32_t mode) {
    switch (mode) {
        case BLEND_OPAQUE:
            mDevice->SetBlendMode(gpu::BlendMode::Opaque);
            break;
        case BLEND_ALPHA:
            mDevice->SetBlendMode(gpu::BlendMode::Alpha);
            break;
        case BLEND_ADDITIVE:
            mDevice->SetBlendMode(gpu::BlendMode::Additive);
            break;
        default:
            break;  // other modes change nothing
    }
    return QV_OK;
}

QVResultEnum RenderDX9::DoSetScissorEnable(bool enable) {
    if (mCaps.mScissorTest) {
        mDevice->SetScissorEnable(enable);
    }
    return QV_OK;
}

QVResultEnum RenderDX9::DoSetScissorRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!mCaps.mScissorTest) {
        return QV_OK;
    }
    // The device wants edges, not a size: x 10, y 20, w 100, h 50 becomes 10, 20, 110, 70.
    return ResultOf(mDevice->SetScissorRect(x, y, x + w, y + h));
}

QVResultEnum RenderDX9::DoSetDepth(bool enable, bool write) {
    // Writing counts only with the test enabled, so enable false with write true sends false for
    // both.
    mDevice->SetDepth(enable, enable && write);
    return QV_OK;
}

QVResultEnum RenderDX9::DoDraw(int32_t type, int32_t startVertex, int32_t primitiveCount) {
    // Negative values are refused before the conversion to unsigned, where -1 would become
    // 4294967295.
    if (startVertex < 0 || primitiveCount < 0) {
        return QV_FAIL;
    }
    return ResultOf(
        mDevice->Draw(PrimitiveOf(type), static_cast<uint32_t>(startVertex), static_cast<uint32_t>(primitiveCount)));
}

// The index size goes unused because the bound index buffer was already made with its index type.
QVResultEnum RenderDX9::DoDrawIndexed(int32_t type, int32_t, int32_t startIndex, int32_t primitiveCount,
                                      int32_t minVertex, int32_t vertexCount) {
    if (startIndex < 0 || primitiveCount < 0 || minVertex < 0 || vertexCount < 0) {
        return QV_FAIL;
    }
    return ResultOf(mDevice->DrawIndexed(PrimitiveOf(type), static_cast<uint32_t>(minVertex),
                                         static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(startIndex),
                                         static_cast<uint32_t>(primitiveCount)));
}

QVResultEnum RenderDX9::SetSamplerTexture(uint32_t samplerRegister, Texture* texture) {
    gpu::Texture* deviceTexture = nullptr;
    if (texture != nullptr) {
        deviceTexture = static_cast<TextureDX9*>(texture)->GetDeviceTexture();
        // A texture whose device object is released fails, and the register keeps what it had;
        // only a null texture clears it.
        if (deviceTexture == nullptr) {
            return QV_FAIL;
        }
    }
    return ResultOf(mDevice->SetTexture(samplerRegister, deviceTexture));
}

}  // namespace render
