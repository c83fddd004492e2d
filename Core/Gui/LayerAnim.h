#pragma once

#include "Core/Gui/Anim.h"

namespace layer {
class Layer;
}

namespace animation {

struct AnimLayerData;

// Plays one animated layer record on a scene layer. Neither is owned.
class LayerAnim : public Anim {
public:
    LayerAnim(layer::Layer* target, const AnimLayerData* data) : mTarget(target), mData(data) {}

    // Position, rotation, scale, opacity and (with a colour) colour and tint at the time, each written only
    // when it changed, so that an unchanged layer stays clean.
    QVResultEnum Apply(float time) override;

private:
    layer::Layer* mTarget;
    const AnimLayerData* mData;
};

}  // namespace animation
