#pragma once

#include "Core/Base/Result.h"
#include "Core/Math/Matrix4.h"
#include "Core/Math/Point4.h"

namespace render {

class Texture;

// Shader stages of a scalar constant.
enum : int {
    STAGE_VERTEX = 0,
    STAGE_PIXEL = 1,
};

// The backend's handle on a numeric constant of a shader pair. Setting a constant the shader does not expose
// fails.
class ShaderScalarVariableImpl {
public:
    virtual ~ShaderScalarVariableImpl() = default;
    // Row vectors, as in mul(position, matrix).
    virtual QVResultEnum SetMatrix(const math::Matrix4& matrix) = 0;
    virtual QVResultEnum SetVector(const math::Point4& vector) = 0;
};

// The backend's handle on a sampler of a shader pair.
class ShaderTextureVariableImpl {
public:
    virtual ~ShaderTextureVariableImpl() = default;
    virtual QVResultEnum SetTexture(Texture* texture) = 0;
};

}  // namespace render
