#pragma once

#include "Core/Math/Point4.h"

namespace math {
class Transform3D;
}
namespace render {
class Graphics;
class ShaderTextured;
}

namespace layer {

class Layer;

// The drawing frame of a layer with content: while it lives the context draws with the layer's world
// transform, shader mode, colour and effective opacity, and blend mode; it puts back what it changed except
// the blend mode, which every content draw sets anew.
class ContentDrawScope {
public:
    ContentDrawScope(render::Graphics* graphics, const Layer& layer, bool alwaysAlpha);
    ~ContentDrawScope();
    ContentDrawScope(const ContentDrawScope&) = delete;
    ContentDrawScope& operator=(const ContentDrawScope&) = delete;

private:
    render::Graphics* mGraphics;
    bool mTinted;
    int mShaderMode;
    render::ShaderTextured* mShader;
    math::Point4 mColor;
    float mTintAmount;
    const math::Transform3D* mWorld;
};

}  // namespace layer
