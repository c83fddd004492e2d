/*
 * Turns draw and state requests into a command stream and later plays that stream to the backend.
 * A draw first waits in mPending, where a following draw may extend it; a state change, a clear or
 * the end of the scene pushes it into the stream. Two copies of the state drive the recording:
 * mRequested is what the next draw needs, mApplied what the stream has set so far, and FlushState
 * records their difference. A frame runs IsDeviceReady, BeginScene, state and draws, EndScene,
 * Present, ReplayCommandBuffer. When recorded commands are lost, the unknown flags make the next
 * flush send everything again.
 */
#include "Core/Render/Render.h"

#include "Core/File/ImageContainer.h"
#include "Core/Render/BufferDoubleCacheCreator.h"
#include "Core/Render/Image.h"
#include "Core/Render/IndexBuffer.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/ResourceTexture.h"
#include "Core/Render/Shader.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/Texture.h"
#include "Core/Resource/ResourceManager.h"

#include <algorithm>

namespace render {

namespace {

constexpr uint32_t kIndexCache16Size = 10240;
constexpr uint32_t kIndexCache16Growth = 1024;
constexpr uint32_t kIndexCache32Size = 61440;
constexpr uint32_t kIndexCache32Growth = 10240;

// Removes one entry and keeps the order of the rest; an item that is not in the list is ignored.
template <class T>
void EraseFirst(std::vector<T*>& list, T* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        list.erase(found);
    }
}

// Vertices (or indices) per primitive of the list types that can merge; 0 for the others.
int32_t VerticesPerPrimitive(int32_t type) {
    switch (type) {
        case PRIM_TRIANGLE_LIST:
            return 3;
        case PRIM_LINE_LIST:
            return 2;
        case PRIM_POINT_LIST:
            return 1;
        // Strips and fans share vertices between neighbouring primitives, so joining two runs
        // would draw extra primitives across the seam. The 0 makes QueueDraw keep them apart.
        default:
            return 0;
    }
}

// The comparison is exact. Rectangles that differ by a rounding error count as different, which
// costs a repeated scissor command but cannot leave an old rectangle in place.
bool SameRect(const math::RectF& a, const math::RectF& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The first failure of a sequence of steps that all run.
void KeepFirstFailure(QVResultEnum& first, QVResultEnum next) {
    // The caller evaluates next before this function runs, so a step passed as the argument is
    // carried out even when an earlier one has failed.
    if (first == QV_OK) {
        first = next;
    }
}

}  // namespace

Render::Render() = default;

Render::~Render() {
    // The renderer's own shaders and caches go first, while the registration lists they may still
    // refer to exist. A backend that has already called this loses nothing: the second call finds
    // empty pointers.
    DestroyFrontEnd();
    // Whatever still exists now outlives the renderer: it must not reach back into it.
    for (Buffer* buffer : mBuffers) {
        buffer->DetachFromRender();
    }
    for (Texture* texture : mTextures) {
        texture->DetachFromRender();
    }
    for (ShaderImpl* shader : mShaderImpls) {
        shader->DetachFromRender();
    }
}

// Can run after a partly failed InitRender: null shaders are passed over, and one whose Adopt
// failed is unloaded only if it reports itself loaded. Handles from GetGeomShader and its siblings
// hold no count, so they dangle once this has run.
void Render::DestroyFrontEnd() {
    mVertexCaches.clear();
    mIndexCache16.reset();
    mIndexCache32.reset();
    for (Shader* shader : {static_cast<Shader*>(mGeomShader.get()), static_cast<Shader*>(mTexturedMultShader.get()),
                           static_cast<Shader*>(mTexturedTintShader.get())}) {
        if (shader != nullptr && shader->IsLoaded()) {
            shader->UnLoad();
        }
    }
    mGeomShader.reset();
    mTexturedMultShader.reset();
    mTexturedTintShader.reset();
}

QVResultEnum Render::InitRender(app::Window*, const RenderInitParam& param) {
    QVResultEnum result = CreateBuiltInShaders();
    if (result != QV_OK) {
        return result;
    }
    result = CreateCaches();
    if (result != QV_OK) {
        return result;
    }
    // The transform must be set before the reset, because ResetStateCaches copies the screen scale
    // and offset into both state caches.
    SetScreenTransform(param);
    ResetStateCaches();
    return QV_OK;
}

void Render::SetScreenTransform(const RenderInitParam& param) {
    if (param.mMakeOrthoProjection) {
        MakeOrthoProjection(static_cast<float>(param.mWidth), static_cast<float>(param.mHeight), mProjection);
    } else {
        mProjection = param.mProjection;
    }
    mScreenScaleX = param.mScreenScaleX;
    mScreenScaleY = param.mScreenScaleY;
    mScreenOffsetX = param.mScreenOffsetX;
    mScreenOffsetY = param.mScreenOffsetY;
}

// Stops at the first failure and leaves the shaders made so far in their members, where
// DestroyFrontEnd releases them.
QVResultEnum Render::CreateBuiltInShaders() {
    std::unique_ptr<ShaderImpl> impl;
    QVResultEnum result = CreateGeomShaderImpl(impl);
    if (result != QV_OK) {
        return result;
    }
    mGeomShader = std::make_unique<Shader>();
    mGeomShader->SetRender(this);
    result = mGeomShader->Adopt(std::move(impl));
    if (result != QV_OK) {
        return result;
    }
    // Pairs a backend factory with the member that receives its shader. Calls through these member
    // pointers are still virtual, so they reach the backend's override.
    const struct {
        QVResultEnum (Render::*create)(std::unique_ptr<ShaderImpl>&);
        std::unique_ptr<ShaderTextured>* shader;
    } textured[] = {
        {&Render::CreateTexturedMultShaderImpl, &mTexturedMultShader},
        {&Render::CreateTexturedTintShaderImpl, &mTexturedTintShader},
    };
    for (const auto& entry : textured) {
        // The same impl pointer serves every round: Adopt is handed its content by move, and the
        // next factory fills it again.
        result = (this->*entry.create)(impl);
        if (result != QV_OK) {
            return result;
        }
        *entry.shader = std::make_unique<ShaderTextured>();
        (*entry.shader)->SetRender(this);
        result = (*entry.shader)->Adopt(std::move(impl));
        if (result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

// The position in mVertexCaches is the format id that GetVertexCache looks up, so the vector has
// to match the creators in size and order, gaps included.
QVResultEnum Render::CreateCaches() {
    const std::vector<const VertexFormat*>& formats = VertexFormat::GetFormats();
    const std::vector<std::unique_ptr<BufferDoubleCacheCreator>>& creators = VertexFormat::GetCreators();
    mVertexCaches.clear();
    mVertexCaches.resize(creators.size());
    for (size_t id = 0; id < creators.size(); ++id) {
        // A format with neither a size nor a growth gets no cache. Its entry stays null, which is
        // why the frame loops test the pointer.
        if (formats[id]->mCacheSize == 0 && formats[id]->mGrowthSize == 0) {
            continue;
        }
        const QVResultEnum result = creators[id]->Create(*this, 0, 0, mVertexCaches[id]);
        if (result != QV_OK) {
            return result;
        }
    }
    QVResultEnum result = BufferDoubleCache<IndexBuffer<unsigned short>>::Create(*this, kIndexCache16Size,
                                                                                 kIndexCache16Growth, mIndexCache16);
    if (result != QV_OK) {
        return result;
    }
    return BufferDoubleCache<IndexBuffer<unsigned int>>::Create(*this, kIndexCache32Size, kIndexCache32Growth,
                                                                mIndexCache32);
}

// Maps x to x * 2 / width - 1 and y to 1 - y * 2 / height. With 800 by 600, the point (400, 150)
// becomes (0, 0.5). The depth terms stay those of the identity, and both sizes must be non-zero.
void Render::MakeOrthoProjection(float width, float height, math::Matrix4& out) const {
    out.SetIdentity();
    out.m[0] = 2.f / width;
    out.m[5] = -2.f / height;
    out.m[12] = -1.f;
    out.m[13] = 1.f;
}

// The offset is in design units, so that a screen drawn at a scale other than 1 (its offset is the bar offset
// over the scale minus the visible origin) gets its scissor rectangles in the right place.
void Render::MapRectToTarget(const math::RectF& rect, math::Rect& out) const {
    // Position takes offset and scale, size takes the scale alone. With offset 20 and scale 1.5, x
    // = 10.5 gives 30.5 * 1.5 = 45.75, stored as 45, and w = 100.5 gives 150.75, stored as 150.
    const RenderState& target = mRequested;
    out.x = static_cast<int>((rect.x + target.mTargetOffsetX) * target.mTargetScaleX);
    out.y = static_cast<int>((rect.y + target.mTargetOffsetY) * target.mTargetScaleY);
    out.w = static_cast<int>(rect.w * target.mTargetScaleX);
    out.h = static_cast<int>(rect.h * target.mTargetScaleY);
}

// Declares that the device is in the default state with the back buffer as target. No unknown flag
// is raised, so FlushState will record only what differs from these defaults; call it just when
// the device really matches them.
void Render::ResetStateCaches() {
    RenderState reset;
    reset.mTargetScaleX = mScreenScaleX;
    reset.mTargetScaleY = mScreenScaleY;
    reset.mTargetOffsetX = mScreenOffsetX;
    reset.mTargetOffsetY = mScreenOffsetY;
    mApplied = reset;
    mRequested = reset;
    // ApplyState compares addresses. Without this, applying the same state object again would be
    // skipped although its values have just been wiped from mRequested.
    mLastApplied = nullptr;
    mLastRecordedTarget = nullptr;
    mDirty = true;
    mTargetUnknown = false;
    mStateUnknown = false;
}

void Render::MarkAllShaderVariablesChanged() {
    for (ShaderImpl* shader : mShaderImpls) {
        shader->MarkAllVariablesChanged();
    }
}

void Render::DropRecordedCommands() {
    // Has to be read before the rewind clears the evidence. When nothing was recorded, the device
    // still matches mApplied and nothing needs to be sent again.
    const bool recorded = mCommandBuffer.GetPosition() != 0 || mPending.mType != PRIM_NONE;
    mCommandBuffer.Rewind();
    mPending = PendingDraw();
    if (recorded) {
        mTargetUnknown = true;
        mStateUnknown = true;
        mDirty = true;
        mLastApplied = nullptr;
        // Variable values travel in the stream too, so those of shaders not currently bound may
        // also have been lost.
        MarkAllShaderVariablesChanged();
    }
}

// Does nothing after a scene that ended normally, since EndScene clears mInScene. The result of
// ending the cache frames is dropped because the frame is being discarded anyway.
void Render::CloseAbandonedScene() {
    if (!mInScene) {
        return;
    }
    mInScene = false;
    EndCacheFrames();
    DropRecordedCommands();
}

bool Render::IsDeviceReady() {
    // An open scene is closed before the device is checked, so the caches have ended their frame
    // by the time CheckDeviceState handles a loss or reset.
    CloseAbandonedScene();
    if (!CheckDeviceState()) {
        DropRecordedCommands();
        return false;
    }
    return true;
}

// Goes on after a failure so that every existing cache gets its BeginFrame call; EndCacheFrames
// later walks the same caches without knowing which of them failed.
QVResultEnum Render::BeginCacheFrames() {
    QVResultEnum result = QV_OK;
    for (const std::unique_ptr<BufferDoubleCacheBase>& cache : mVertexCaches) {
        if (cache) {
            KeepFirstFailure(result, cache->BeginFrame());
        }
    }
    if (mIndexCache16) {
        KeepFirstFailure(result, mIndexCache16->BeginFrame());
    }
    if (mIndexCache32) {
        KeepFirstFailure(result, mIndexCache32->BeginFrame());
    }
    return result;
}

QVResultEnum Render::EndCacheFrames() {
    QVResultEnum result = QV_OK;
    for (const std::unique_ptr<BufferDoubleCacheBase>& cache : mVertexCaches) {
        if (cache) {
            KeepFirstFailure(result, cache->EndFrame());
        }
    }
    if (mIndexCache16) {
        KeepFirstFailure(result, mIndexCache16->EndFrame());
    }
    if (mIndexCache32) {
        KeepFirstFailure(result, mIndexCache32->EndFrame());
    }
    return result;
}

QVResultEnum Render::BeginScene() {
    CloseAbandonedScene();
    // Set before anything can fail. If a step below does, the scene still counts as open and the
    // next BeginScene or IsDeviceReady closes it.
    mInScene = true;
    QVResultEnum result = mCommandBuffer.Put(CMD_BEGIN_SCENE);
    KeepFirstFailure(result, BeginCacheFrames());
    if (mResetStateOnBeginScene) {
        // Must come before the reset, which overwrites mApplied and with it the pointer to the
        // shader whose variables need sending again.
        if (mApplied.mShader != nullptr) {
            mApplied.mShader->MarkVariablesChanged();
        }
        ResetStateCaches();
        OnStateReset();
    }
    return result;
}

QVResultEnum Render::EndScene() {
    // Cleared first, so a scene whose end reports a failure is not treated as abandoned later.
    mInScene = false;
    QVResultEnum result = EndCacheFrames();
    // The last draw is still waiting in mPending. It has to enter the stream ahead of
    // CMD_END_SCENE to be played inside the scene.
    KeepFirstFailure(result, RecordPendingDraw());
    KeepFirstFailure(result, mCommandBuffer.Put(CMD_END_SCENE));
    return result;
}

// Only records; the picture is shown when ReplayCommandBuffer reaches the command. Call it after
// EndScene, which has already written out the waiting draw.
QVResultEnum Render::Present() {
    return mCommandBuffer.Put(CMD_PRESENT);
}

// Shared by Clear and FlushState, so a clear followed by a draw on the same target records the
// switch once. mApplied.mTarget is left alone here: FlushState still has to notice the change to
// resend what depends on the target.
QVResultEnum Render::RecordTargetIfChanged() {
    Texture* target = mRequested.mTarget;
    if (!mTargetUnknown && target == mLastRecordedTarget) {
        return QV_OK;
    }
    mTargetUnknown = false;
    mLastRecordedTarget = target;
    mDirty = true;
    // A null target stands for the back buffer and has its own command without a payload.
    if (target == nullptr) {
        return mCommandBuffer.Put(CMD_SET_BACK_BUFFER);
    }
    QVResultEnum result = mCommandBuffer.Put(CMD_SET_RENDER_TARGET);
    KeepFirstFailure(result, mCommandBuffer.PutPointer(target));
    return result;
}

QVResultEnum Render::Clear(uint32_t flags, const math::Point4& color, float z, uint32_t stencil) {
    // The waiting draw was issued before the clear and may belong to the previous target, so it is
    // recorded ahead of both the target switch and the clear.
    QVResultEnum result = RecordPendingDraw();
    KeepFirstFailure(result, RecordTargetIfChanged());
    CommandBuffer& out = mCommandBuffer;
    KeepFirstFailure(result, out.Put(CMD_CLEAR));
    KeepFirstFailure(result, out.Put(static_cast<int32_t>(flags)));
    for (float channel : {color.r, color.g, color.b, color.a}) {
        KeepFirstFailure(result, out.Put(channel));
    }
    KeepFirstFailure(result, out.Put(z));
    KeepFirstFailure(result, out.Put(stencil));
    return result;
}

// Compares the target alone: a new scale or offset for the target already requested is not taken
// over.
void Render::SetTargetState(const RenderState& state) {
    if (state.mTarget == mRequested.mTarget) {
        return;
    }
    mRequested.mTarget = state.mTarget;
    mRequested.mTargetScaleX = state.mTargetScaleX;
    mRequested.mTargetScaleY = state.mTargetScaleY;
    mRequested.mTargetOffsetX = state.mTargetOffsetX;
    mRequested.mTargetOffsetY = state.mTargetOffsetY;
    mDirty = true;
    // The requests no longer match the state applied last: it must be taken in again.
    mLastApplied = nullptr;
}

void Render::TakeState(const RenderState& state) {
    RenderState& requested = mRequested;
    if (state.mTarget != requested.mTarget) {
        SetTargetState(state);
    }
    // Set after SetTargetState, which clears it. This remembers an address, not a copy, so a state
    // object edited in place is noticed only when ApplyState is called with force.
    mLastApplied = &state;
    const auto take = [this](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            mDirty = true;
        }
    };
    take(requested.mShader, state.mShader);
    take(requested.mVertexBuffer, state.mVertexBuffer);
    take(requested.mIndexBuffer, state.mIndexBuffer);
    take(requested.mBlendMode, state.mBlendMode);
    take(requested.mScissorEnable, state.mScissorEnable);
    // The rectangle matters only while the scissor is on. While it is off, a different one is
    // ignored, so it neither dirties the state nor splits a run of mergeable draws. Depth write
    // below follows the same rule.
    if (requested.mScissorEnable && !SameRect(requested.mScissorRect, state.mScissorRect)) {
        requested.mScissorRect = state.mScissorRect;
        mDirty = true;
    }
    take(requested.mDepthEnable, state.mDepthEnable);
    if (requested.mDepthEnable) {
        take(requested.mDepthWrite, state.mDepthWrite);
    }
}

// Records the differences between mRequested and mApplied, then brings mApplied up to date field
// by field. A waiting draw must already be in the stream, otherwise it would be played with the
// new state.
QVResultEnum Render::FlushState() {
    CommandBuffer& out = mCommandBuffer;
    QVResultEnum result = QV_OK;
    if (mDirty) {
        RenderState& applied = mApplied;
        const RenderState& requested = mRequested;
        KeepFirstFailure(result, RecordTargetIfChanged());
        // These three are worked out before applied.mTarget is overwritten. The scissor has its
        // own flag because rectangles are compared in design units: the same rectangle can mean
        // other pixels under the new target's scale and offset.
        const bool targetChanged = applied.mTarget != requested.mTarget;
        const bool forceAll = mStateUnknown || (targetChanged && mResendStateOnTargetChange);
        const bool forceScissor = targetChanged && mResendScissorOnTargetChange;
        applied.mTarget = requested.mTarget;
        applied.mTargetScaleX = requested.mTargetScaleX;
        applied.mTargetScaleY = requested.mTargetScaleY;
        applied.mTargetOffsetX = requested.mTargetOffsetX;
        applied.mTargetOffsetY = requested.mTargetOffsetY;

        if (forceAll || applied.mShader != requested.mShader) {
            KeepFirstFailure(result, out.Put(CMD_SET_SHADER));
            KeepFirstFailure(result, out.PutPointer(requested.mShader));
            // The unbind and bind hooks run now, while recording; the device switches shader
            // later, during the replay.
            if (applied.mShader != nullptr) {
                applied.mShader->OnUnbind();
            }
            if (requested.mShader != nullptr) {
                requested.mShader->OnBind();
            }
            applied.mShader = requested.mShader;
        }
        if (forceAll || applied.mVertexBuffer != requested.mVertexBuffer) {
            const VertexFormat* format =
                requested.mVertexBuffer != nullptr ? requested.mVertexBuffer->GetFormat() : nullptr;
            const VertexFormat* appliedFormat =
                applied.mVertexBuffer != nullptr ? applied.mVertexBuffer->GetFormat() : nullptr;
            // The format goes out ahead of its buffer, and only when its id differs from that of
            // the buffer applied before. Switching between two buffers of one format records just
            // the buffer; a null buffer records no format.
            if (format != nullptr && (forceAll || appliedFormat == nullptr || appliedFormat->mId != format->mId)) {
                KeepFirstFailure(result, out.Put(CMD_SET_VERTEX_FORMAT));
                KeepFirstFailure(result, out.Put(static_cast<int32_t>(format->mId)));
            }
            KeepFirstFailure(result, out.Put(CMD_SET_VERTEX_BUFFER));
            KeepFirstFailure(result, out.PutPointer(requested.mVertexBuffer));
            applied.mVertexBuffer = requested.mVertexBuffer;
        }
        if (forceAll || applied.mIndexBuffer != requested.mIndexBuffer) {
            KeepFirstFailure(result, out.Put(CMD_SET_INDEX_BUFFER));
            KeepFirstFailure(result, out.PutPointer(requested.mIndexBuffer));
            applied.mIndexBuffer = requested.mIndexBuffer;
        }
        if (forceAll || applied.mBlendMode != requested.mBlendMode) {
            KeepFirstFailure(result, out.Put(CMD_SET_BLEND_MODE));
            KeepFirstFailure(result, out.Put(static_cast<int32_t>(requested.mBlendMode)));
            applied.mBlendMode = requested.mBlendMode;
        }
        if (forceAll || forceScissor || applied.mScissorEnable != requested.mScissorEnable) {
            KeepFirstFailure(result, out.Put(CMD_SCISSOR_ENABLE));
            KeepFirstFailure(result, out.Put(static_cast<uint8_t>(requested.mScissorEnable)));
            applied.mScissorEnable = requested.mScissorEnable;
        }
        if (requested.mScissorEnable &&
            (forceAll || forceScissor || !SameRect(applied.mScissorRect, requested.mScissorRect))) {
            math::Rect pixels;
            // Uses the target fields of mRequested, so the pixels match the target recorded at the
            // top of this block.
            MapRectToTarget(requested.mScissorRect, pixels);
            KeepFirstFailure(result, out.Put(CMD_SCISSOR_RECT));
            for (int32_t value : {pixels.x, pixels.y, pixels.w, pixels.h}) {
                KeepFirstFailure(result, out.Put(value));
            }
            applied.mScissorRect = requested.mScissorRect;
        }
        // A change of the write flag counts only while depth is on. The payload is one byte when
        // depth is off and two when it is on, which ReplayCommand has to mirror.
        if (forceAll || applied.mDepthEnable != requested.mDepthEnable ||
            (requested.mDepthEnable && applied.mDepthWrite != requested.mDepthWrite)) {
            KeepFirstFailure(result, out.Put(CMD_DEPTH));
            KeepFirstFailure(result, out.Put(static_cast<uint8_t>(requested.mDepthEnable)));
            if (requested.mDepthEnable) {
                KeepFirstFailure(result, out.Put(static_cast<uint8_t>(requested.mDepthWrite)));
            }
            applied.mDepthEnable = requested.mDepthEnable;
            applied.mDepthWrite = requested.mDepthWrite;
        }
        mDirty = false;
        mStateUnknown = false;
    }
    // Stands outside the dirty block because variables can change while the state does not. It
    // follows CMD_SET_SHADER, so the values arrive when their shader is already set.
    ShaderImpl* shader = mRequested.mShader;
    if (shader != nullptr && shader->HaveVariablesChanged()) {
        KeepFirstFailure(result, out.Put(CMD_SHADER_VARIABLES));
        KeepFirstFailure(result, out.PutPointer(shader));
        KeepFirstFailure(result, shader->RecordVariables(out));
    }
    return result;
}

// The slot is emptied first, so a draw is recorded at most once even if writing it fails. An empty
// slot or a draw without primitives records nothing.
QVResultEnum Render::RecordPendingDraw() {
    const PendingDraw draw = mPending;
    mPending = PendingDraw();
    if (draw.mCount <= 0) {
        return QV_OK;
    }
    CommandBuffer& out = mCommandBuffer;
    QVResultEnum result = QV_OK;
    if (draw.mIndexed) {
        // The index size comes from mApplied, the state the draw was queued under. That is why
        // QueueDraw calls this before FlushState moves mApplied on.
        const int32_t indexSize =
            mApplied.mIndexBuffer != nullptr ? static_cast<int32_t>(mApplied.mIndexBuffer->GetStride()) : 0;
        KeepFirstFailure(result, out.Put(CMD_DRAW_INDEXED));
        for (int32_t value : {draw.mType, indexSize, draw.mStart, draw.mCount, draw.mMinVertex, draw.mVertexCount}) {
            KeepFirstFailure(result, out.Put(value));
        }
    } else {
        KeepFirstFailure(result, out.Put(CMD_DRAW));
        for (int32_t value : {draw.mType, draw.mStart, draw.mCount}) {
            KeepFirstFailure(result, out.Put(value));
        }
    }
    return result;
}

QVResultEnum Render::QueueDraw(const PendingDraw& draw) {
    const bool changed = mDirty || (mRequested.mShader != nullptr && mRequested.mShader->HaveVariablesChanged());
    const int32_t perPrimitive = VerticesPerPrimitive(draw.mType);
    PendingDraw& pending = mPending;
    // Merging needs unchanged state, the same kind of list and a start right where the waiting
    // draw ends. Two triangles from index 0 end at 0 + 2 * 3 = 6, so a draw starting at 6 joins
    // them and one starting at 9 does not.
    if (!changed && pending.mIndexed == draw.mIndexed && pending.mType == draw.mType && pending.mCount > 0 &&
        perPrimitive > 0 && pending.mStart + pending.mCount * perPrimitive == draw.mStart) {
        pending.mCount += draw.mCount;
        if (draw.mIndexed) {
            // The merged draw needs the smallest vertex range covering both. Minimum 0 with 4
            // vertices and minimum 4 with 4 vertices give minimum 0, end 8 and a count of 8.
            const int32_t minVertex = std::min(pending.mMinVertex, draw.mMinVertex);
            const int32_t end =
                std::max(pending.mMinVertex + pending.mVertexCount, draw.mMinVertex + draw.mVertexCount);
            pending.mMinVertex = minVertex;
            pending.mVertexCount = end - minVertex;
        }
        return QV_OK;
    }
    // The order matters: the old draw goes out under the old state, then the new state is
    // recorded, and the new draw waits in the slot for a successor to merge with.
    QVResultEnum result = RecordPendingDraw();
    if (changed) {
        KeepFirstFailure(result, FlushState());
    }
    mPending = draw;
    return result;
}

QVResultEnum Render::Draw(int32_t type, int32_t startVertex, int32_t primitiveCount) {
    // The last two values are the vertex range, which is recorded for indexed draws alone.
    return QueueDraw({false, type, startVertex, primitiveCount, 0, 0});
}

QVResultEnum Render::DrawIndexed(int32_t type, int32_t startIndex, int32_t primitiveCount, int32_t minVertex,
                                 int32_t vertexCount) {
    return QueueDraw({true, type, startIndex, primitiveCount, minVertex, vertexCount});
}

QVResultEnum Render::ReplayCommandBuffer() {
    // The end marker stops the loop below. Rewinding then moves from writing to reading the same
    // buffer; if the marker cannot be stored, nothing is played and the frame counts as failed.
    QVResultEnum result = mCommandBuffer.Put(CMD_END_OF_FRAME);
    mCommandBuffer.Rewind();
    while (result == QV_OK) {
        int32_t opcode = 0;
        // Running out of data before the end marker is a failure, not a normal end.
        if (mCommandBuffer.Take(opcode) != QV_OK) {
            result = QV_FAIL;
            break;
        }
        if (opcode == CMD_END_OF_FRAME) {
            break;
        }
        result = ReplayCommand(opcode);
    }
    mCommandBuffer.Rewind();
    if (result != QV_OK) {
        // The commands after the failing one never reached the device.
        mTargetUnknown = true;
        mStateUnknown = true;
        mDirty = true;
        mLastApplied = nullptr;
        MarkAllShaderVariablesChanged();
    }
    return result;
}

// Each case must take its payload in the order and with the types used when recording, or the
// following opcodes are read from the wrong place. A short payload returns QV_FAIL before the
// device is called.
QVResultEnum Render::ReplayCommand(int32_t opcode) {
    CommandBuffer& in = mCommandBuffer;
    switch (opcode) {
        case CMD_CLEAR: {
            int32_t flags = 0;
            float color[4] = {};
            float z = 0.f;
            uint32_t stencil = 0;
            // The four channels were put one by one and are taken as one array of four floats, the
            // same bytes in the same order.
            if (in.Take(flags) != QV_OK || in.Take(color) != QV_OK || in.Take(z) != QV_OK ||
                in.Take(stencil) != QV_OK) {
                return QV_FAIL;
            }
            return DoClear(static_cast<uint32_t>(flags), color, z, stencil);
        }
        case CMD_BEGIN_SCENE:
            return DoBeginScene();
        case CMD_END_SCENE:
            return DoEndScene();
        case CMD_PRESENT:
            return DoPresent();
        case CMD_SET_RENDER_TARGET: {
            Texture* texture = nullptr;
            return in.TakePointer(texture) == QV_OK ? DoSetRenderTarget(texture) : QV_FAIL;
        }
        case CMD_SET_BACK_BUFFER:
            return DoSetRenderTarget(nullptr);
        case CMD_SET_SHADER: {
            ShaderImpl* shader = nullptr;
            return in.TakePointer(shader) == QV_OK ? DoSetShader(shader) : QV_FAIL;
        }
        case CMD_SHADER_VARIABLES: {
            ShaderImpl* shader = nullptr;
            // A null shader is an error here, unlike in CMD_SET_SHADER: the shader itself reads
            // the values that follow, so without it their length is unknown.
            return in.TakePointer(shader) == QV_OK && shader != nullptr ? shader->ReplayVariables(in) : QV_FAIL;
        }
        case CMD_SET_VERTEX_FORMAT: {
            int32_t id = 0;
            return in.Take(id) == QV_OK ? DoSetVertexFormat(id) : QV_FAIL;
        }
        case CMD_SET_VERTEX_BUFFER: {
            Buffer* buffer = nullptr;
            return in.TakePointer(buffer) == QV_OK ? DoSetVertexBuffer(buffer) : QV_FAIL;
        }
        case CMD_SET_INDEX_BUFFER: {
            Buffer* buffer = nullptr;
            return in.TakePointer(buffer) == QV_OK ? DoSetIndexBuffer(buffer) : QV_FAIL;
        }
        case CMD_SET_BLEND_MODE: {
            int32_t mode = 0;
            return in.Take(mode) == QV_OK ? DoSetBlendMode(mode) : QV_FAIL;
        }
        case CMD_SCISSOR_ENABLE: {
            uint8_t enable = 0;
            return in.Take(enable) == QV_OK ? DoSetScissorEnable(enable != 0) : QV_FAIL;
        }
        case CMD_SCISSOR_RECT: {
            int32_t rect[4] = {};
            return in.Take(rect) == QV_OK ? DoSetScissorRect(rect[0], rect[1], rect[2], rect[3]) : QV_FAIL;
        }
        case CMD_DEPTH: {
            uint8_t enable = 0;
            uint8_t write = 0;
            // The write byte exists only when depth is enabled; with depth off, write stays 0 and
            // nothing more is read.
            if (in.Take(enable) != QV_OK || (enable != 0 && in.Take(write) != QV_OK)) {
                return QV_FAIL;
            }
            return DoSetDepth(enable != 0, write != 0);
        }
        case CMD_DRAW: {
            int32_t draw[3] = {};
            return in.Take(draw) == QV_OK ? DoDraw(draw[0], draw[1], draw[2]) : QV_FAIL;
        }
        case CMD_DRAW_INDEXED: {
            int32_t draw[6] = {};
            // In order: type, index size, start index, primitive count, lowest vertex and vertex
            // count, as written by RecordPendingDraw.
            return in.Take(draw) == QV_OK ? DoDrawIndexed(draw[0], draw[1], draw[2], draw[3], draw[4], draw[5])
                                          : QV_FAIL;
        }
        default:
            return QV_OK;  // not an opcode: skipped without a payload
    }
}

// The out pointer is assigned at the very end, so on failure the caller keeps what it held and the
// half-made texture is freed.
QVResultEnum Render::CreateRenderTarget(uint32_t width, uint32_t height, std::unique_ptr<RenderTarget>& out,
                                        bool orthographic) {
    std::unique_ptr<Texture> texture;
    QVResultEnum result = CreateTexture(texture);
    if (result != QV_OK) {
        return result;
    }
    result = texture->CreateRenderTarget(static_cast<int>(width), static_cast<int>(height));
    if (result != QV_OK) {
        return result;
    }
    auto target = std::make_unique<RenderTarget>(std::move(texture));
    if (orthographic) {
        // The projection is built from the size the target reports rather than from the size asked
        // for.
        MakeOrthoProjection(static_cast<float>(target->GetWidth()), static_cast<float>(target->GetHeight()),
                            target->mProjection);
    }
    out = std::move(target);
    return QV_OK;
}

QVResultEnum Render::LoadTexture(const base::WString& name, file::ImageContainer* container, Image& out,
                                 base::ImageInfo* info) {
    // The container's path is part of the key, so layers of the same name in two containers do not
    // share a texture. Path and name are joined as they are, without a separator.
    const base::WString key = container != nullptr ? container->GetPath() + name : name;
    resource::ResourcePtr handle = resource::ResourceManager::GetInstance()->Get<resource::ResourceTexture>(key);
    if (!handle) {
        return QV_FAIL;
    }
    auto* texture = handle.As<resource::ResourceTexture>();
    // Renderer and container are set before Load, which needs them to create the texture and find
    // its source. A texture that is already loaded skips the load and is shared.
    texture->SetRender(this);
    if (container != nullptr) {
        texture->SetContainer(container, name);
    }
    if (!texture->IsLoaded()) {
        const QVResultEnum result = texture->Load();
        if (result != QV_OK) {
            return result;
        }
    }
    // Reached only with a loaded texture; after a failure both out and info are unchanged.
    out.SetTexture(handle);
    if (info != nullptr) {
        *info = *texture;
    }
    return QV_OK;
}

// The handle does not keep the shader alive. It holds null before InitRender has created the
// shader and must not be used after DestroyFrontEnd.
resource::ResourcePtr Render::GetGeomShader() const {
    return resource::ResourcePtr::Uncounted(mGeomShader.get());
}

resource::ResourcePtr Render::GetTexturedMultShader() const {
    return resource::ResourcePtr::Uncounted(mTexturedMultShader.get());
}

resource::ResourcePtr Render::GetTexturedTintShader() const {
    return resource::ResourcePtr::Uncounted(mTexturedTintShader.get());
}

// Erasing invalidates iterators, so an object must not leave its list while that list is being
// walked, as MarkAllShaderVariablesChanged does with the shaders.
void Render::UnregisterBuffer(Buffer* buffer) {
    EraseFirst(mBuffers, buffer);
}

void Render::UnregisterTexture(Texture* texture) {
    EraseFirst(mTextures, texture);
}

void Render::UnregisterShaderImpl(ShaderImpl* shader) {
    EraseFirst(mShaderImpls, shader);
}

}  // namespace render
