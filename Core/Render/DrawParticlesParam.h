#pragma once

#include "Core/Base/Result.h"
#include "Core/Render/GraphicsFriend.h"

namespace math {
struct BoundingBox;
}

namespace render {

class DrawParam;
class ParticleEmitter;

// The payload of a particle draw: the emitter, and where to put its particle count and bounds.
struct DrawParticlesParam : GraphicsFriend {
    DrawParticlesParam(Graphics* graphics, ParticleEmitter* emitter) : GraphicsFriend(graphics), mEmitter(emitter) {}

    QVResultEnum Draw(const DrawParam& outer);

    ParticleEmitter* mEmitter;
    int* mCount = nullptr;
    math::BoundingBox* mBounds = nullptr;             // before the chain's transform
    math::BoundingBox* mTransformedBounds = nullptr;  // after it
};

}  // namespace render
