/*
 * Turns one image draw into a textured quad: four vertices and six indices are locked in the
 * render's caches, filled from the source rectangle, alignment and flips, and submitted as two
 * triangles. The chain's map and the context's transform act either on two corners before the quad
 * is built or on all four vertices afterwards, depending on what TransformRect reports. Buffers
 * and image are bound once the vertices are final, just before the draw call.
 */
#include "Core/Render/DrawImageParam.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/IndexBuffer.h"
#include "Core/Render/QuadBuilder.h"
#include "Core/Render/Render.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/VertexBuffer.h"

#include <utility>

namespace render {

namespace {

// Distance from the position to the quad's left or top edge: a size of 64 gives -64 for end, -32
// for centre and 0 for anything else.
float AlignOffset(int align, float size) {
    switch (align) {
        case ALIGN_END:
            return -size;
        case ALIGN_CENTER:
            return -size * 0.5f;
        default:
            return 0.f;
    }
}

}  // namespace

QVResultEnum DrawImageParam::Draw(const FixedPositionMap& outer) {
    // An empty handle, or a shader that is not loaded, draws nothing.
    const Image& image = *mImage;
    if (mGraphics == nullptr || image.IsEmpty() || image.GetWidth() <= 0 || image.GetHeight() <= 0 ||
        mGraphics->GetShader()->GetImpl() == nullptr) {
        return QV_FAIL;
    }
    Graphics& graphics = *mGraphics;
    Render& render = *mRender;
    SVertex2D* vertices = nullptr;
    unsigned short* indices = nullptr;
    LockRecord vertexLock;
    LockRecord indexLock;
    QVResultEnum result = render.GetVertexCache<SVertex2D>()->Lock(4, vertices, vertexLock);
    if (result != QV_OK) {
        return result;
    }
    result = render.GetIndexCache16()->Lock(6, indices, indexLock);
    if (result != QV_OK) {
        return result;
    }

    // The quad is as large as the source rectangle, so any scaling comes from the transforms
    // alone.
    const float w = mSource.w;
    const float h = mSource.h;
    const float ox = AlignOffset(mHAlign, w);
    const float oy = AlignOffset(mVAlign, h);
    const auto imageWidth = static_cast<float>(image.GetWidth());
    const auto imageHeight = static_cast<float>(image.GetHeight());
    // Texture coordinates are fractions of the image: source x 32 and width 64 in an image 128
    // wide give 0.25 to 0.75. The size check above keeps the divisors positive.
    float u0 = mSource.x / imageWidth;
    float v0 = mSource.y / imageHeight;
    float u1 = (mSource.x + mSource.w) / imageWidth;
    float v1 = (mSource.y + mSource.h) / imageHeight;
    // Flips swap texture coordinates and not positions, so the quad keeps its place and its
    // winding.
    if (mFlipX) {
        std::swap(u0, u1);
    }
    if (mFlipY) {
        std::swap(v0, v1);
    }
    image.MapAtlasUV(u0, v0);
    image.MapAtlasUV(u1, v1);
    // An unturned quad needs only its two corners moved; any other moves each vertex.
    math::Point2 topLeft(ox, oy);
    math::Point2 bottomRight(ox + w, oy + h);
    const bool moved = graphics.TransformRect(topLeft, bottomRight, outer.GetMap());
    BuildQuad(vertices, indices, {topLeft.x, topLeft.y, 0.f, 1.f, u0, v0},
              {bottomRight.x, bottomRight.y, 0.f, 1.f, u1, v1}, graphics.GetPackedColor(), graphics.GetPackedTint(),
              vertexLock.mStart);
    // Here the quad still holds untransformed positions. Running this after a successful
    // TransformRect would transform them twice.
    if (!moved) {
        result = graphics.TransformVertices(vertices, VertexFormatOf<SVertex2D>(), 4, outer);
        if (result != QV_OK) {
            return result;
        }
    }

    graphics.BindTexturedDraw(vertexLock.mBuffer, indexLock.mBuffer, image);
    return render.DrawIndexed(PRIM_TRIANGLE_LIST, static_cast<int32_t>(indexLock.mStart), 2,
                              static_cast<int32_t>(vertexLock.mStart), 4);
}

}  // namespace render
