/*
 * Builds a 2D drawing context over the screen or a render target. The setters change a private
 * render state and mark it dirty; the draw methods pack an image, a locked vertex range or an
 * emitter into a chain object that carries the context along. At draw time the vertices go through
 * TransformVertices, while BindTexturedDraw and CommitState hand the state to the renderer, forced
 * whenever something in it has changed. Commands recorded in a scene the context opened itself are
 * replayed by Flush or the destructor.
 */
#include "Core/Render/Graphics.h"

#include "Core/Render/IndexBuffer.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/Shader.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexBuffer.h"

#include <cstring>

namespace render {

Graphics::Graphics(Render* render)
    : mRender(render),
      mTarget(nullptr),
      mGeomShader(render->GetGeomShader().As<Shader>()),
      mShader(render->GetTexturedMultShader().As<ShaderTextured>()) {
    mState.mTargetScaleX = render->GetScreenScaleX();
    mState.mTargetScaleY = render->GetScreenScaleY();
    mState.mTargetOffsetX = render->GetScreenOffsetX();
    mState.mTargetOffsetY = render->GetScreenOffsetY();
    mState.mBlendMode = BLEND_ALPHA;
}

// The initializers of the two shaders read mRender, so it must stay declared before them in the
// class. The target must already have its texture, since the renderer is found through it.
Graphics::Graphics(RenderTarget* target)
    : mRender(target->GetTexture()->GetRender()),
      mTarget(target),
      mGeomShader(mRender->GetGeomShader().As<Shader>()),
      mShader(mRender->GetTexturedMultShader().As<ShaderTextured>()) {
    mState.mTarget = target->GetTexture();
    mState.mTargetScaleX = target->mScaleX;
    mState.mTargetScaleY = target->mScaleY;
    mState.mTargetOffsetX = target->mOffsetX;
    mState.mTargetOffsetY = target->mOffsetY;
    mState.mBlendMode = BLEND_ALPHA;
    // A scene that is already open is joined, and mOwnsScene stays false so that the destructor
    // does not close a scene begun elsewhere.
    if (!mRender->IsInScene()) {
        mOwnsScene = true;
        mRender->BeginScene();
    }
}

// The scene is closed before its commands are replayed. Until this point or a Flush, draws made in
// an owned scene are only recorded, so the target does not hold them yet.
Graphics::~Graphics() {
    if (mOwnsScene) {
        mRender->EndScene();
        mRender->ReplayCommandBuffer();
    }
}

// In a scene begun elsewhere this replays nothing and still returns QV_OK.
QVResultEnum Graphics::Flush() {
    return mOwnsScene ? mRender->ReplayCommandBuffer() : QV_OK;
}

// The packed form is made once here and copied into vertices by DrawLine and FillRect as they run,
// so a later colour change leaves their vertices as they are.
void Graphics::SetColor(const math::Point4& color) {
    mColor = color;
    mPackedColor = color.ToARGB();
}

void Graphics::SetTintAmount(float amount) {
    mTintAmount = amount;
    // The amount is truncated to a byte and its complement goes below it: 0.5 gives 127 and 128,
    // packed as 0x7F80. The mask wraps instead of clamping, so the amount has to lie in 0..1; 1.5
    // would become 382 and then 126.
    const uint32_t t = static_cast<uint32_t>(static_cast<int>(amount * 255.f)) & 0xFF;
    mPackedTint = t << 8 | (255 - t);
}

void Graphics::SetBlendMode(int mode) {
    mState.mBlendMode = mode;
    mStateDirty = true;
}

void Graphics::SetScissorRect(const math::RectF& rect) {
    mState.mScissorEnable = true;
    mState.mScissorRect = rect;
    mStateDirty = true;
}

void Graphics::DisableScissor() {
    mState.mScissorEnable = false;
    mStateDirty = true;
}

// The state is not marked dirty here, because BindTexturedDraw compares the shader's
// implementation with the one in the state and notices the change itself.
void Graphics::SetShaderMode(int mode) {
    if (mode == mShaderMode) {
        return;
    }
    if (mode == SHADER_MODE_MULTIPLY) {
        mShader = mRender->GetTexturedMultShader().As<ShaderTextured>();
    } else if (mode == SHADER_MODE_TINT) {
        mShader = mRender->GetTexturedTintShader().As<ShaderTextured>();
    } else {
        return;
    }
    mShaderMode = mode;
}

void Graphics::SetShader(ShaderTextured* shader) {
    // The mode becomes custom even for a null shader. SetShaderMode then sees a different mode and
    // fetches its shader again instead of returning early.
    mShaderMode = SHADER_MODE_CUSTOM;
    mShader = shader != nullptr ? shader : mRender->GetTexturedMultShader().As<ShaderTextured>();
}

QVResultEnum Graphics::Clear(uint32_t flags, const math::Point4& color, float z, uint32_t stencil) {
    // The target is set first so that the clear lands on this context's target and not on one
    // another context left current.
    mRender->SetTargetState(mState);
    return mRender->Clear(flags, color, z, stencil);
}

const math::Matrix4& Graphics::GetProjection() const {
    return mTarget != nullptr ? mTarget->mProjection : mRender->GetProjection();
}

// Rewrites the positions in place: the chain's map first, then the world transform, then the
// half-pixel shift. Without a world transform, a vertex at (10, 20) moved by 5 in x ends at (14.5,
// 19.5). Running it twice over the same vertices would apply everything twice. TransformRect must
// keep the same steps in the same order, or images drawn through it would no longer line up with
// transformed vertices.
QVResultEnum Graphics::TransformVertices(void* vertices, const VertexFormat& format, uint32_t count,
                                         const DrawParam& outer) const {
    const PositionMap2D chain = outer.GetPositionMap();
    const math::PositionTransform world =
        mWorld != nullptr ? math::PositionTransform(*mWorld) : math::PositionTransform();
    const bool hasZ = format.mPosition.mComponents >= 3;
    const bool hasWorld = !world.IsIdentity();
    const float zero = 0.f;
    // Positions are copied in and out because vertex data carries no alignment guarantee for floats.
    auto* bytes = static_cast<uint8_t*>(vertices) + format.mPosition.mOffset;
    for (uint32_t i = 0; i < count; ++i, bytes += format.mStride) {
        float xy[2];
        std::memcpy(xy, bytes, sizeof xy);
        chain.Apply(xy[0], xy[1]);
        if (hasWorld) {
            math::Point3 p(xy[0], xy[1], 0.f);
            // The vertex's own z takes part in the world transform; a format with only x and y
            // enters it with z = 0.
            if (hasZ) {
                std::memcpy(&p.z, bytes + sizeof xy, sizeof p.z);
            }
            world.Apply(p);
            xy[0] = p.x;
            xy[1] = p.y;
        }
        ToPixelCentres(xy[0], xy[1]);
        std::memcpy(bytes, xy, sizeof xy);
        // The depth is flattened even when no world transform was applied.
        if (hasZ) {
            std::memcpy(bytes + sizeof xy, &zero, sizeof zero);
        }
    }
    return QV_OK;
}

void Graphics::BindTexturedDraw(Buffer* vertexBuffer, Buffer* indexBuffer, const Image& texture) {
    ShaderImpl* impl = mShader->GetImpl();
    // Consecutive draws that share buffers and shader leave the dirty flag alone and so do not
    // force the commit. The texture is not compared, because it is given to the shader on every
    // call.
    if (mState.mVertexBuffer != vertexBuffer || mState.mIndexBuffer != indexBuffer || mState.mShader != impl) {
        mState.mVertexBuffer = vertexBuffer;
        mState.mIndexBuffer = indexBuffer;
        mState.mShader = impl;
        mStateDirty = true;
    }
    CommitState();
    mShader->SetTexture(texture);
    mShader->SetProjection(&GetProjection());
}

// The state is passed on every time; the flag only tells the renderer to apply it by force, and
// one commit uses it up.
void Graphics::CommitState() {
    mRender->ApplyState(mState, mStateDirty);
    mStateDirty = false;
}

DrawUntransformedParam<DrawImageParam> Graphics::DrawImagePart(const Image& image, const math::RectF& source) {
    DrawImageParam payload(this, image);
    payload.mSource = source;
    return DrawUntransformedParam<DrawImageParam>(std::move(payload));
}

// Scales the image to the destination's size and then moves it to the destination's corner, so the
// corner itself is not scaled. An image 64 wide in a destination 128 wide gets a factor of 2. Its
// width and height are divisors and must not be 0.
DrawTransform2DParam<DrawImageParam> Graphics::DrawImageStretched(const Image& image, const math::RectF& destination) {
    math::Transform2D transform;
    transform.Scale(destination.w / static_cast<float>(image.GetWidth()),
                    destination.h / static_cast<float>(image.GetHeight()));
    transform.Translate(destination.x, destination.y);
    return DrawTransform2DParam<DrawImageParam>(DrawImageParam(this, image), transform);
}

DrawTransform2DParam<DrawImageParam> Graphics::DrawImagePartStretched(const Image& image, const math::RectF& source,
                                                                      const math::RectF& destination) {
    DrawImageParam payload(this, image);
    payload.mSource = source;
    math::Transform2D transform;
    // The factors come from the part's size, not the image's: a part 32 wide stretched to 48 is
    // scaled by 1.5. The source must not be 0 wide or high.
    transform.Scale(destination.w / source.w, destination.h / source.h);
    transform.Translate(destination.x, destination.y);
    return DrawTransform2DParam<DrawImageParam>(std::move(payload), transform);
}

DrawUntransformedParam<DrawCustomParam> Graphics::DrawCustom(int type, void* vertices, const LockRecord& vertexLock,
                                                             Shader* shader) {
    DrawCustomParam payload(this);
    payload.mType = type;
    payload.mVertices = vertices;
    // A lock record without a buffer yields a null format, so the payload can be built even then.
    payload.mFormat = vertexLock.mBuffer != nullptr ? vertexLock.mBuffer->GetFormat() : nullptr;
    payload.mFirstVertex = vertexLock.mStart;
    payload.mVertexCount = vertexLock.mCount;
    payload.mVertexBuffer = vertexLock.mBuffer;
    payload.mShader = shader != nullptr ? shader : mGeomShader;
    return DrawUntransformedParam<DrawCustomParam>(std::move(payload));
}

DrawUntransformedParam<DrawCustomParam> Graphics::DrawCustomIndexed(int type, void* vertices,
                                                                    const LockRecord& vertexLock,
                                                                    const LockRecord& indexLock, Shader* shader) {
    DrawUntransformedParam<DrawCustomParam> draw = DrawCustom(type, vertices, vertexLock, shader);
    // DrawCustom has already filled in the vertex range and the shader; only the index range is
    // added to its payload.
    draw->mFirstIndex = indexLock.mStart;
    draw->mIndexCount = indexLock.mCount;
    draw->mIndexBuffer = indexLock.mBuffer;
    return draw;
}

DrawUntransformedParam<DrawCustomParam> Graphics::DrawLine(const math::Point2& from, const math::Point2& to) {
    SVertexGeom* vertices = nullptr;
    LockRecord lock;
    if (mRender->GetVertexCache<SVertexGeom>()->Lock(2, vertices, lock) != QV_OK) {
        // A payload with nothing but the context stands for an empty draw, so callers can go on
        // chaining after a failed lock.
        return DrawUntransformedParam<DrawCustomParam>(DrawCustomParam(this));
    }
    const uint32_t diffuse = mPackedColor;
    vertices[0] = {from.x, from.y, 0.f, diffuse};
    vertices[1] = {to.x, to.y, 0.f, diffuse};
    return DrawCustom(PRIM_LINE_LIST, vertices, lock);
}

// Draws the rectangle as two triangles that share the diagonal from top left to bottom right, with
// corners stored clockwise from the top left.
DrawUntransformedParam<DrawCustomParam> Graphics::FillRect(const math::RectF& rect) {
    SVertexGeom* vertices = nullptr;
    unsigned int* indices = nullptr;
    LockRecord vertexLock;
    LockRecord indexLock;
    if (mRender->GetVertexCache<SVertexGeom>()->Lock(4, vertices, vertexLock) != QV_OK ||
        mRender->GetIndexCache32()->Lock(6, indices, indexLock) != QV_OK) {
        return DrawUntransformedParam<DrawCustomParam>(DrawCustomParam(this));
    }
    const uint32_t diffuse = mPackedColor;
    vertices[0] = {rect.x, rect.y, 0.f, diffuse};
    vertices[1] = {rect.x + rect.w, rect.y, 0.f, diffuse};
    vertices[2] = {rect.x + rect.w, rect.y + rect.h, 0.f, diffuse};
    vertices[3] = {rect.x, rect.y + rect.h, 0.f, diffuse};
    // Indices count from the start of the shared vertex buffer, not from this rectangle. With the
    // lock starting at 100 they are 100, 101, 102 and 100, 102, 103.
    const uint32_t b = vertexLock.mStart;
    const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::memcpy(indices, quad, sizeof quad);
    return DrawCustomIndexed(PRIM_TRIANGLE_LIST, vertices, vertexLock, indexLock);
}

DrawUntransformedParam<DrawParticlesParam> Graphics::DrawParticles(ParticleEmitter* emitter) {
    return DrawUntransformedParam<DrawParticlesParam>(DrawParticlesParam(this, emitter));
}

}  // namespace render
