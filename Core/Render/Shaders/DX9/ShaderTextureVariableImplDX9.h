#pragma once

#include "Core/Render/ShaderVariableImpl.h"

#include <cstdint>
#include <string>

namespace render {

class RenderDX9;

// A sampler of a pixel stage: textures go to its register.
class ShaderTextureVariableImplDX9 : public ShaderTextureVariableImpl {
public:
    ShaderTextureVariableImplDX9(RenderDX9& render, uint32_t samplerRegister, std::string name)
        : mRender(render), mRegister(samplerRegister), mName(std::move(name)) {}

    QVResultEnum SetTexture(Texture* texture) override;

private:
    RenderDX9& mRender;
    uint32_t mRegister;
    std::string mName;
};

}  // namespace render
