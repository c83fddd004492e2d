#pragma once

#include "Core/Gui/Layer.h"
#include "Core/Gui/MaybeOwned.h"

namespace render {
class ParticleEmitter;
}

namespace layer {

// Draws an emitter's live particles, always alpha-blended; the emitter is advanced by its owner. It has no box
// of its own and is never hit itself.
class ParticlesLayer : public Layer {
public:
    ParticlesLayer() = default;
    ParticlesLayer(render::ParticleEmitter* emitter, bool owned) { SetEmitter(emitter, owned); }
    ~ParticlesLayer() override;

    // An owned emitter is deleted when replaced.
    void SetEmitter(render::ParticleEmitter* emitter, bool owned) { mEmitter.Reset(emitter, owned); }
    render::ParticleEmitter* GetEmitter() const { return mEmitter.Get(); }

    QVResultEnum DrawSelf(render::Graphics* graphics) override;

private:
    MaybeOwned<render::ParticleEmitter> mEmitter;
};

}  // namespace layer
