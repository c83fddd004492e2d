#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Math/Point2.h"
#include "Core/Math/Point4.h"
#include "Core/Math/RectF.h"
#include "Core/Math/Transform3D.h"
#include "Core/Math/TransformPositions.h"
#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/DrawCustomParam.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/DrawParticlesParam.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/RenderState.h"

#include <cstdint>

namespace render {

class Buffer;
class Font;
class Image;
class ParticleEmitter;
class Render;
class RenderTarget;
class Shader;
class ShaderTextured;

// Shader modes of a draw context.
enum : int {
    SHADER_MODE_CUSTOM = 0,
    SHADER_MODE_MULTIPLY = 1,
    SHADER_MODE_TINT = 2,
};

// A 2D draw context over the screen or an off-screen target: colour, tint, blend mode, scissor, shader and the
// current world transform. Its draws are recorded into the renderer, not executed.
class Graphics : public base::NoCopy {
public:
    // The screen: the renderer's screen scale and offset, alpha blending, the textured-multiply shader.
    explicit Graphics(Render* render);
    // A render target: the target's scale and offset. Made outside a scene, it opens its own and, when
    // destroyed, closes and replays it.
    explicit Graphics(RenderTarget* target);
    ~Graphics();

    // Replays what was recorded so far when the context owns its scene, which stays open.
    QVResultEnum Flush();

    void SetColor(const math::Point4& color);
    void SetColorRGBA(float r, float g, float b, float a) { SetColor({r, g, b, a}); }
    // How far the tint shader moves the texture's colour towards the draw colour, 0..1.
    void SetTintAmount(float amount);
    void SetBlendMode(int mode);
    // In the context's design coordinates; turns the scissor on.
    void SetScissorRect(const math::RectF& rect);
    void DisableScissor();
    // SHADER_MODE_MULTIPLY or SHADER_MODE_TINT; any other mode changes nothing.
    void SetShaderMode(int mode);
    // A shader of the caller's (mode custom); null selects the textured-multiply shader.
    void SetShader(ShaderTextured* shader);
    // The layer being drawn sets its transform; null for none.
    void SetWorldTransform(const math::Transform3D* world) { mWorld = world; }
    const math::Transform3D* GetWorldTransform() const { return mWorld; }
    // The font of the text draws; not owned.
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    // Makes the context's target current and records the clear.
    QVResultEnum Clear(uint32_t flags, const math::Point4& color, float z, uint32_t stencil);
    // The target's projection, else the renderer's.
    const math::Matrix4& GetProjection() const;

    DrawUntransformedParam<DrawImageParam> DrawImage(const Image& image) {
        return DrawUntransformedParam<DrawImageParam>(DrawImageParam(this, image));
    }
    DrawUntransformedParam<DrawImageParam> DrawImagePart(const Image& image, const math::RectF& source);
    DrawTransform2DParam<DrawImageParam> DrawImageStretched(const Image& image, const math::RectF& destination);
    DrawTransform2DParam<DrawImageParam> DrawImagePartStretched(const Image& image, const math::RectF& source,
                                                                const math::RectF& destination);
    // Vertices (and indices) reserved in the renderer's caches and filled by the caller; the geometry shader
    // unless another is given.
    DrawUntransformedParam<DrawCustomParam> DrawCustom(int type, void* vertices, const LockRecord& vertexLock,
                                                       Shader* shader = nullptr);
    DrawUntransformedParam<DrawCustomParam> DrawCustomIndexed(int type, void* vertices, const LockRecord& vertexLock,
                                                              const LockRecord& indexLock, Shader* shader = nullptr);
    // In the current colour; nothing is drawn when the caches have no room.
    DrawUntransformedParam<DrawCustomParam> DrawLine(const math::Point2& from, const math::Point2& to);
    DrawUntransformedParam<DrawCustomParam> FillRect(const math::RectF& rect);
    // The emitter's live particles with its atlas and blend; nothing for a stopped emitter.
    DrawUntransformedParam<DrawParticlesParam> DrawParticles(ParticleEmitter* emitter);
    // In the current font and colour; nothing is drawn without a font. A named string must outlive the chain.
    DrawUntransformedParam<DrawTextParam> DrawText(TextSource text);
    // Wrapped to the width (when above 0), the first line of every paragraph indented by the offset, the lines
    // aligned (LINE_ALIGN_*); the block as wide as its widest line, else as the wrap width.
    DrawUntransformedParam<DrawTextParam> DrawTextWrapped(TextSource text, float wrapWidth, float lineStartOffset,
                                                          int lineAlignment, bool fitToLines = true);

    // The chain's transform, the world transform and the half-pixel offset (z = 0) on a draw's vertices.
    QVResultEnum TransformVertices(void* vertices, const VertexFormat& format, uint32_t count,
                                   const DrawParam& outer) const;
    // The same steps on an axis-aligned rectangle's corners, giving the same positions as on its vertices; false,
    // with nothing changed, when the chain's map or a world transform could turn the rectangle. Inline: every
    // image draw takes this path.
    bool TransformRect(math::Point2& topLeft, math::Point2& bottomRight, const PositionMap2D& chain) const {
        if ((mWorld != nullptr && !math::PositionTransform(*mWorld).IsIdentity()) || !chain.KeepsAxes()) {
            return false;
        }
        chain.Apply(topLeft.x, topLeft.y);
        chain.Apply(bottomRight.x, bottomRight.y);
        ToPixelCentres(topLeft.x, topLeft.y);
        ToPixelCentres(bottomRight.x, bottomRight.y);
        return true;
    }
    // Points the state at a textured draw's buffers and the context's shader, commits it and gives the shader
    // the texture and the projection.
    void BindTexturedDraw(Buffer* vertexBuffer, Buffer* indexBuffer, const Image& texture);
    // Commits the context's state to the renderer (forced while the context's state is dirty).
    void CommitState();

    Render* GetRender() const { return mRender; }
    RenderState& GetState() { return mState; }
    Shader* GetGeomShader() const { return mGeomShader; }
    ShaderTextured* GetShader() const { return mShader; }
    int GetShaderMode() const { return mShaderMode; }
    const math::Point4& GetColor() const { return mColor; }
    float GetTintAmount() const { return mTintAmount; }
    // The colour as vertices carry it: ARGB.
    uint32_t GetPackedColor() const { return mPackedColor; }
    // The tint as the specular colour carries it to the tint shader: green the amount, blue its complement.
    uint32_t GetPackedTint() const { return mPackedTint; }
    bool OwnsScene() const { return mOwnsScene; }
    void MarkStateDirty() { mStateDirty = true; }

private:
    // Pixel centres lie on integer design coordinates: every vertex moves half a pixel up and left, flat.
    static void ToPixelCentres(float& x, float& y) {
        x -= 0.5f;
        y -= 0.5f;
    }

    Render* mRender;
    RenderTarget* mTarget;
    Shader* mGeomShader;
    ShaderTextured* mShader;
    RenderState mState;
    bool mStateDirty = true;
    int mShaderMode = SHADER_MODE_MULTIPLY;
    math::Point4 mColor{1.f, 1.f, 1.f, 1.f};
    uint32_t mPackedColor = 0xFFFFFFFF;
    float mTintAmount = 0.f;
    uint32_t mPackedTint = 0x000000FF;
    const math::Transform3D* mWorld = nullptr;
    Font* mFont = nullptr;
    bool mOwnsScene = false;
};

DrawImageParam::DrawImageParam(Graphics* graphics, const Image& image)
    : GraphicsFriend(graphics, graphics->GetRender(), &graphics->GetState()),
      mImage(&image),
      mSource(0.f, 0.f, static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight())) {}

}  // namespace render
