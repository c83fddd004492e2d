#pragma once

#include "Core/Math/Point4.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/ShaderVariable.h"

// The units' tint shader: the textured colour moved towards "color2" (rgb, by its alpha).
class TMobShader : public render::ShaderTextured {
public:
    // Null until the shader is bound.
    render::ShaderScalarVariable<math::Point4, 1>* GetTint() const { return mTint; }

protected:
    QVResultEnum Bind() override;
    QVResultEnum DoUnLoad() override;

private:
    render::ShaderScalarVariable<math::Point4, 1>* mTint = nullptr;
};
