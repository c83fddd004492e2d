#pragma once

#include "Core/Render/Image.h"
#include "Core/Render/Shader.h"

namespace render {

// A shader that samples one texture through "TextureSampler".
class ShaderTextured : public Shader {
public:
    // Marks the variable only when the image's device texture differs.
    void SetTexture(const Image& image) {
        if (mTexture != nullptr) {
            mTexture->Set(image.GetTexture());
        }
    }

protected:
    QVResultEnum DoUnLoad() override;
    QVResultEnum Bind() override;

private:
    std::string mSamplerName = "TextureSampler";
    ShaderTextureVariable<1>* mTexture = nullptr;
};

}  // namespace render
