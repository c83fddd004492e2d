#pragma once

#include "Core/Base/Result.h"

#include <string>

namespace layer {
class Layer;
}

namespace widget {

class DialogEffects;

// What show and hide effects drive on their dialog; widget::Dialog implements it.
class DialogEffectsTarget {
public:
    virtual ~DialogEffectsTarget() = default;

    // The name that the "Dialogs" links of the configuration use.
    virtual const std::string& GetName() const = 0;
    // The layer the effects animate.
    virtual layer::Layer* GetEffectsLayer() const = 0;
    // The show part ended.
    virtual QVResultEnum OnShown() = 0;
    // The hide part ended: the dialog leaves its frame manager.
    virtual QVResultEnum RemoveFromManager() = 0;
    // The effects are being deleted: the dialog only drops its reference to them.
    virtual void ForgetEffects(DialogEffects* effects) = 0;
};

}  // namespace widget
