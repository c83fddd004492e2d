#pragma once

#include "Core/Base/Result.h"

#include <memory>

namespace tinyxml2 {
class XMLElement;
}

namespace widget {

class DialogEffects;
class DialogEffectsTarget;

// One named effect definition of the configuration; makes a fresh player for each dialog that uses it.
class DialogEffectsData {
public:
    virtual ~DialogEffectsData() = default;
    // The definition's own attributes.
    virtual QVResultEnum Load(const tinyxml2::XMLElement& element) = 0;
    // Out stays empty unless the result is QV_OK.
    virtual QVResultEnum CreateEffects(DialogEffectsTarget* dialog, std::unique_ptr<DialogEffects>& out) = 0;
};

// Makes empty definitions of one effect type.
class DialogEffectsDataCreatorBase {
public:
    virtual ~DialogEffectsDataCreatorBase() = default;
    virtual std::unique_ptr<DialogEffectsData> Create() const = 0;
};

template <class T>
class DialogEffectsDataCreator : public DialogEffectsDataCreatorBase {
public:
    std::unique_ptr<DialogEffectsData> Create() const override { return std::make_unique<T>(); }
};

}  // namespace widget
