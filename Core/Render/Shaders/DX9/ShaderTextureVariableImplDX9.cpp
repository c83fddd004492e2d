/*
 * Passes textures to the renderer for the sampler register fixed at construction.
 */
#include "Core/Render/Shaders/DX9/ShaderTextureVariableImplDX9.h"

#include "Core/Render/DX9/RenderDX9.h"

namespace render {

QVResultEnum ShaderTextureVariableImplDX9::SetTexture(Texture* texture) {
    return mRender.SetSamplerTexture(mRegister, texture);
}

}  // namespace render
