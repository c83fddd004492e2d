#include "Core/Render/ShaderTextured.h"

#include "Core/Render/Image.h"
#include "Core/Render/ShaderImpl.h"

namespace render {

void ShaderTextured::SetTexture(const Image& image) {
    if (mTexture != nullptr) {
        mTexture->Set(image.GetTexture());
    }
}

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
