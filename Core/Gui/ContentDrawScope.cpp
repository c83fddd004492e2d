/*
 * Lends a graphics context to one layer's content: the constructor saves the current state and
 * applies the layer's, and the destructor writes it back. Nested scopes must therefore end in the
 * reverse order of their creation.
 */
#include "Core/Gui/ContentDrawScope.h"

#include "Core/Gui/Layer.h"
#include "Core/Render/Graphics.h"

namespace layer {

ContentDrawScope::ContentDrawScope(render::Graphics* graphics, const Layer& layer, bool alwaysAlpha)
    : mGraphics(graphics),
      mTinted(layer.IsTinted()),
      mShaderMode(graphics->GetShaderMode()),
      mShader(graphics->GetShader()),
      mColor(graphics->GetColor()),
      mTintAmount(graphics->GetTintAmount()),
      mWorld(graphics->GetWorldTransform()) {
    graphics->SetWorldTransform(&layer.GetWorld());
    const math::Point4& color = layer.GetColor();
    graphics->SetShaderMode(mTinted ? render::SHADER_MODE_TINT : render::SHADER_MODE_MULTIPLY);
    graphics->SetColor({color.r, color.g, color.b, layer.GetEffectiveOpacity()});
    // The tint amount is written only for a tinted layer, and the destructor tests the same flag.
    if (mTinted) {
        graphics->SetTintAmount(layer.GetTintAmount());
    }
    // With alwaysAlpha even an additive layer is blended with alpha.
    graphics->SetBlendMode(layer.IsAdditive() && !alwaysAlpha ? render::BLEND_ADDITIVE : render::BLEND_ALPHA);
}

ContentDrawScope::~ContentDrawScope() {
    // The custom mode alone does not tell which shader was in use, so the saved shader itself is
    // set again.
    if (mShaderMode == render::SHADER_MODE_CUSTOM) {
        mGraphics->SetShader(mShader);
    } else {
        mGraphics->SetShaderMode(mShaderMode);
    }
    if (mTinted) {
        mGraphics->SetTintAmount(mTintAmount);
    }
    mGraphics->SetColor(mColor);
    mGraphics->SetWorldTransform(mWorld);
}

}  // namespace layer
