/*
 * Adds a pixel-stage texture variable after the projection bound by the base class, and clears its
 * pointer before the pair is deleted.
 */
#include "Core/Render/ShaderTextured.h"

#include "Core/Render/ShaderImpl.h"

namespace render {

QVResultEnum ShaderTextured::DoUnLoad() {
    mTexture = nullptr;
    return Shader::DoUnLoad();
}

QVResultEnum ShaderTextured::Bind() {
    const QVResultEnum result = Shader::Bind();
    if (result != QV_OK) {
        return result;
    }
    return GetImpl()->AddVariable(mSamplerName, STAGE_PIXEL, mTexture);
}

}  // namespace render
