#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"
#include "Core/Math/Matrix4.h"
#include "Core/Math/Point4.h"
#include "Core/Math/Rect.h"
#include "Core/Math/RectF.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/RenderCaps.h"
#include "Core/Render/RenderInitParam.h"
#include "Core/Render/RenderState.h"
#include "Core/Render/VertexFormat.h"
#include "Core/Resource/ResourcePtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {
class Window;
}

namespace base {
class ImageInfo;
}

namespace file {
class ImageContainer;
}

namespace render {

class Image;
class RenderTarget;
class Shader;
class ShaderImpl;
class ShaderTextured;
class Texture;
struct VertexFormat;
template <class T>
class IndexBuffer;
template <class T>
class VertexBuffer;

// Primitive types of draws.
enum : int {
    PRIM_POINT_LIST = 0,
    PRIM_LINE_LIST = 1,
    PRIM_LINE_STRIP = 2,
    PRIM_TRIANGLE_LIST = 3,
    PRIM_TRIANGLE_STRIP = 4,
    PRIM_TRIANGLE_FAN = 5,
    PRIM_NONE = 6,  // no draw pending; never recorded
};

// Clear flags.
enum : uint32_t {
    CLEAR_TARGET = 1,
    CLEAR_ZBUFFER = 2,
    CLEAR_STENCIL = 4,
};

// Opcodes of the command stream.
enum : int32_t {
    CMD_CLEAR = 0,
    CMD_BEGIN_SCENE = 1,
    CMD_END_SCENE = 2,
    CMD_PRESENT = 3,
    CMD_SET_RENDER_TARGET = 4,
    CMD_SET_BACK_BUFFER = 5,
    CMD_SET_SHADER = 6,
    CMD_SHADER_VARIABLES = 7,
    CMD_SET_VERTEX_FORMAT = 8,
    CMD_SET_VERTEX_BUFFER = 9,
    CMD_SET_INDEX_BUFFER = 10,
    CMD_SET_BLEND_MODE = 11,
    CMD_SCISSOR_ENABLE = 12,
    CMD_SCISSOR_RECT = 13,
    CMD_DEPTH = 14,
    CMD_DRAW = 16,
    CMD_DRAW_INDEXED = 17,
    CMD_END_OF_FRAME = 18,
};

// The device-independent front end of the renderer. Every device command is recorded into the command buffer
// during the frame and replayed once per frame through the Do operations, which the backend implements.
// Unchanged state is not recorded again, and consecutive list draws from contiguous buffer ranges merge into
// one draw. Main thread only.
class Render : public base::NoCopy {
public:
    virtual ~Render();

    // The base part runs last in the backend's: built-in shaders, buffer caches, projection, screen mapping.
    virtual QVResultEnum InitRender(app::Window* window, const RenderInitParam& param);
    // Releases the device resources before a window/full-screen switch.
    virtual QVResultEnum PrepareSwitchScreenMode() = 0;
    virtual QVResultEnum SwitchScreenMode(const RenderInitParam& param) = 0;
    // Row vectors: design (0, 0) maps to clip (-1, 1) and (w, h) to (1, -1).
    virtual void MakeOrthoProjection(float width, float height, math::Matrix4& out) const;
    virtual QVResultEnum CreateTexture(std::unique_ptr<Texture>& out) = 0;
    virtual QVResultEnum CreateShaderImpl(const std::string& vertexSource, const std::string& pixelSource,
                                          std::unique_ptr<ShaderImpl>& out) = 0;
    virtual QVResultEnum CreateGeomShaderImpl(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual QVResultEnum CreateTexturedMultShaderImpl(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual QVResultEnum CreateTexturedTintShaderImpl(std::unique_ptr<ShaderImpl>& out) = 0;
    virtual QVResultEnum CreateVertexBufferImpl(const VertexFormat& format, uint32_t count, bool dynamic,
                                                std::unique_ptr<Buffer>& out) = 0;
    virtual QVResultEnum CreateIndexBufferImpl(uint32_t indexSize, uint32_t count, bool dynamic,
                                               std::unique_ptr<Buffer>& out) = 0;
    // True when the device can draw; handles loss and reset.
    virtual bool CheckDeviceState() = 0;

    // The device operations the replay calls.
    virtual QVResultEnum DoClear(uint32_t flags, const float (&color)[4], float z, uint32_t stencil) = 0;
    virtual QVResultEnum DoBeginScene() = 0;
    virtual QVResultEnum DoEndScene() = 0;
    virtual QVResultEnum DoPresent() = 0;
    virtual QVResultEnum DoSetRenderTarget(Texture* texture) = 0;
    virtual QVResultEnum DoSetShader(ShaderImpl* shader) = 0;
    virtual QVResultEnum DoSetVertexFormat(int32_t formatId) = 0;
    virtual QVResultEnum DoSetVertexBuffer(Buffer* buffer) = 0;
    virtual QVResultEnum DoSetIndexBuffer(Buffer* buffer) = 0;
    virtual QVResultEnum DoSetBlendMode(int32_t mode) = 0;
    virtual QVResultEnum DoSetScissorEnable(bool enable) = 0;
    virtual QVResultEnum DoSetScissorRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    virtual QVResultEnum DoSetDepth(bool enable, bool write) = 0;
    virtual QVResultEnum DoDraw(int32_t type, int32_t startVertex, int32_t primitiveCount) = 0;
    virtual QVResultEnum DoDrawIndexed(int32_t type, int32_t indexSize, int32_t startIndex, int32_t primitiveCount,
                                       int32_t minVertex, int32_t vertexCount) = 0;

    // After the state caches were reset at scene begin.
    virtual void OnStateReset() {}
    // A rectangle in the requested target's design coordinates to target pixels, truncated toward zero.
    virtual void MapRectToTarget(const math::RectF& rect, math::Rect& out) const;

    // False when the device cannot draw; whatever was recorded since the last replay is then dropped.
    bool IsDeviceReady();
    QVResultEnum BeginScene();
    QVResultEnum EndScene();
    QVResultEnum Present();
    QVResultEnum Clear(uint32_t flags, const math::Point4& color, float z, uint32_t stencil);
    // Takes the target, scale and offset of the state when its target differs from the requested one.
    void SetTargetState(const RenderState& state);
    // Makes the state the one the next draw needs; unchanged when it is the one applied last and not forced.
    void ApplyState(const RenderState& state, bool force) {
        if (&state != mLastApplied || force) {
            TakeState(state);
        }
    }
    QVResultEnum Draw(int32_t type, int32_t startVertex, int32_t primitiveCount);
    QVResultEnum DrawIndexed(int32_t type, int32_t startIndex, int32_t primitiveCount, int32_t minVertex,
                             int32_t vertexCount);
    // Plays the recorded frame to the device. The buffer is rewound afterwards whatever the outcome, so a
    // failing command never wedges the frames after it.
    QVResultEnum ReplayCommandBuffer();
    QVResultEnum CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<RenderTarget>& out,
                                    bool orthographic);

    // The image of that name (tried with the texture extensions), or, with a container, of that layer of a
    // layered document; its description goes to info when given. Loaded once and shared by name; a failed load
    // keeps nothing.
    QVResultEnum LoadTexture(const base::WString& name, file::ImageContainer* container, Image& out,
                             base::ImageInfo* info);

    // Built-in shaders: handles without a count; the renderer keeps them.
    resource::ResourcePtr GetGeomShader() const;
    resource::ResourcePtr GetTexturedMultShader() const;
    resource::ResourcePtr GetTexturedTintShader() const;

    template <class T>
    BufferDoubleCache<VertexBuffer<T>>* GetVertexCache() const;
    BufferDoubleCache<IndexBuffer<unsigned short>>* GetIndexCache16() const { return mIndexCache16.get(); }
    BufferDoubleCache<IndexBuffer<unsigned int>>* GetIndexCache32() const { return mIndexCache32.get(); }

    const RenderCaps& GetCaps() const { return mCaps; }
    const math::Matrix4& GetProjection() const { return mProjection; }
    float GetScreenScaleX() const { return mScreenScaleX; }
    float GetScreenScaleY() const { return mScreenScaleY; }
    float GetScreenOffsetX() const { return mScreenOffsetX; }
    float GetScreenOffsetY() const { return mScreenOffsetY; }
    bool IsInScene() const { return mInScene; }
    CommandBuffer& GetCommandBuffer() { return mCommandBuffer; }

    // Backend objects join and leave these themselves.
    void RegisterBuffer(Buffer* buffer) { mBuffers.push_back(buffer); }
    void UnregisterBuffer(Buffer* buffer);
    void RegisterTexture(Texture* texture) { mTextures.push_back(texture); }
    void UnregisterTexture(Texture* texture);
    void RegisterShaderImpl(ShaderImpl* shader) { mShaderImpls.push_back(shader); }
    void UnregisterShaderImpl(ShaderImpl* shader);

protected:
    Render();

    // Both state caches to the reset state; the last applied state and recorded target are forgotten.
    void ResetStateCaches();
    // The projection and the design-to-screen scale and offset of a layout.
    void SetScreenTransform(const RenderInitParam& param);
    // Drops what was recorded since the last replay. The device then holds state the caches do not know of,
    // so every field and every shader variable is sent again with the next draw.
    void DropRecordedCommands();
    // The caches and built-in shaders, deleted before the backend releases its device.
    void DestroyFrontEnd();

    const std::vector<Buffer*>& GetBuffers() const { return mBuffers; }
    const std::vector<Texture*>& GetTextures() const { return mTextures; }
    const std::vector<ShaderImpl*>& GetShaderImpls() const { return mShaderImpls; }

    RenderCaps mCaps;
    bool mResetStateOnBeginScene = false;
    bool mResendStateOnTargetChange = false;
    bool mResendScissorOnTargetChange = true;
    math::Matrix4 mProjection{true};
    float mScreenScaleX = 1.f;
    float mScreenScaleY = 1.f;
    float mScreenOffsetX = 0.f;
    float mScreenOffsetY = 0.f;

private:
    struct PendingDraw {
        bool mIndexed = false;
        int32_t mType = PRIM_NONE;
        int32_t mStart = 0;
        int32_t mCount = 0;
        int32_t mMinVertex = 0;
        int32_t mVertexCount = 0;
    };

    QVResultEnum CreateBuiltInShaders();
    QVResultEnum CreateCaches();
    QVResultEnum BeginCacheFrames();
    QVResultEnum EndCacheFrames();
    // A frame that failed between BeginScene and EndScene leaves its scene open, its caches locked; every
    // later BeginScene would fail. Such a scene is closed and its commands dropped.
    void CloseAbandonedScene();
    // The state's fields become the requested ones.
    void TakeState(const RenderState& state);
    QVResultEnum RecordTargetIfChanged();
    QVResultEnum FlushState();
    QVResultEnum RecordPendingDraw();
    QVResultEnum QueueDraw(const PendingDraw& draw);
    QVResultEnum ReplayCommand(int32_t opcode);
    void MarkAllShaderVariablesChanged();

    RenderState mApplied;
    RenderState mRequested;
    bool mDirty = true;
    const RenderState* mLastApplied = nullptr;
    Texture* mLastRecordedTarget = nullptr;
    // After dropped commands: the device's target and state are unknown and are all recorded again.
    bool mTargetUnknown = false;
    bool mStateUnknown = false;

    CommandBuffer mCommandBuffer;
    bool mInScene = false;
    PendingDraw mPending;

    std::unique_ptr<Shader> mGeomShader;
    std::unique_ptr<ShaderTextured> mTexturedMultShader;
    std::unique_ptr<ShaderTextured> mTexturedTintShader;
    std::vector<std::unique_ptr<BufferDoubleCacheBase>> mVertexCaches;  // by format id; null without a cache
    std::unique_ptr<BufferDoubleCache<IndexBuffer<unsigned short>>> mIndexCache16;
    std::unique_ptr<BufferDoubleCache<IndexBuffer<unsigned int>>> mIndexCache32;

    std::vector<Buffer*> mBuffers;
    std::vector<Texture*> mTextures;
    std::vector<ShaderImpl*> mShaderImpls;
};

template <class T>
BufferDoubleCache<VertexBuffer<T>>* Render::GetVertexCache() const {
    const size_t id = static_cast<size_t>(VertexFormatOf<T>().mId);
    return id < mVertexCaches.size() ? static_cast<BufferDoubleCache<VertexBuffer<T>>*>(mVertexCaches[id].get())
                                     : nullptr;
}

}  // namespace render
