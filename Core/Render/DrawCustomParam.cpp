/*
 * Draws vertices the caller has filled in: it transforms them, sets shader and buffers in the
 * shared render state, commits that state and issues the draw. Nothing in the state changes if the
 * checks or the transform fail.
 */
#include "Core/Render/DrawCustomParam.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"

namespace render {

namespace {

// Six vertices give 3 lines, 5 strip segments, 2 separate triangles or 4 in a strip or fan.
int DerivePrimitiveCount(int type, uint32_t count) {
    const auto n = static_cast<int>(count);
    switch (type) {
        case PRIM_LINE_LIST:
            return n / 2;
        case PRIM_LINE_STRIP:
            return n - 1;
        case PRIM_TRIANGLE_LIST:
            return n / 3;
        case PRIM_TRIANGLE_STRIP:
        case PRIM_TRIANGLE_FAN:
            return n - 2;
        default:
            return n;
    }
}

}  // namespace

QVResultEnum DrawCustomParam::Draw(const DrawParam& outer) {
    if (mGraphics == nullptr || mVertices == nullptr || mFormat == nullptr || mShader == nullptr ||
        mShader->GetImpl() == nullptr) {
        return QV_FAIL;
    }
    Graphics& graphics = *mGraphics;
    const QVResultEnum result = graphics.TransformVertices(mVertices, *mFormat, mVertexCount, outer);
    if (result != QV_OK) {
        return result;
    }
    RenderState& state = *mState;
    state.mShader = mShader->GetImpl();
    // The state is written directly, so it must be marked before CommitState.
    graphics.MarkStateDirty();
    mShader->SetProjection(&graphics.GetProjection());
    // Indices decide the count when present: a quad of 4 vertices and 6 indices is 2 triangles.
    const int count = mPrimitiveCount != 0
                          ? mPrimitiveCount
                          : DerivePrimitiveCount(mType, mIndexBuffer != nullptr ? mIndexCount : mVertexCount);
    state.mVertexBuffer = mVertexBuffer;
    const auto firstVertex = static_cast<int32_t>(mFirstVertex);
    if (mIndexBuffer != nullptr) {
        state.mIndexBuffer = mIndexBuffer;
        graphics.CommitState();
        return mRender->DrawIndexed(mType, static_cast<int32_t>(mFirstIndex), count, firstVertex,
                                    static_cast<int32_t>(mVertexCount));
    }
    graphics.CommitState();
    return mRender->Draw(mType, firstVertex, count);
}

}  // namespace render
