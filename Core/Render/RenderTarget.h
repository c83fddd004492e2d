#pragma once

#include "Core/Math/Matrix4.h"
#include "Core/Render/Image.h"

#include <memory>

namespace render {

// An off-screen target: the image of its render-target texture, which it owns, and how a draw context maps
// design coordinates into it.
class RenderTarget : public Image {
public:
    explicit RenderTarget(std::unique_ptr<Texture> texture) : Image(std::move(texture)) {}

    math::Matrix4 mProjection{true};  // identity unless made orthographic
    float mOffsetX = 0.f;
    float mOffsetY = 0.f;
    float mScaleX = 1.f;
    float mScaleY = 1.f;
};

}  // namespace render
