#include "Core/Gui/ParticlesLayer.h"

#include "Core/Gui/ContentDrawScope.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"

namespace layer {

// The emitter's type is complete here, for an owned one's deletion.
ParticlesLayer::~ParticlesLayer() = default;

QVResultEnum ParticlesLayer::DrawSelf(render::Graphics* graphics) {
    if (mEmitter.Get() == nullptr) {
        return QV_OK;
    }
    ContentDrawScope scope(graphics, *this, true);
    graphics->DrawParticles(mEmitter.Get());
    return QV_OK;
}

}  // namespace layer
