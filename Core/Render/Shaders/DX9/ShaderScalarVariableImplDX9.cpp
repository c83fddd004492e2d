/*
 * Forwards values to one program constant by stage and handle, turning the program's bool into a
 * result code.
 */
#include "Core/Render/Shaders/DX9/ShaderScalarVariableImplDX9.h"

namespace render {

QVResultEnum ShaderScalarVariableImplDX9::SetMatrix(const math::Matrix4& matrix) {
    return mProgram.SetMatrix(mStage, mHandle, matrix.m) ? QV_OK : QV_FAIL;
}

QVResultEnum ShaderScalarVariableImplDX9::SetVector(const math::Point4& vector) {
    // Fixes the component order as r, g, b, a.
    const float values[4] = {vector.r, vector.g, vector.b, vector.a};
    return mProgram.SetVector(mStage, mHandle, values) ? QV_OK : QV_FAIL;
}

}  // namespace render
