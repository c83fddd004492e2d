#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Gui/DialogEffectsData.h"

#include <map>
#include <memory>
#include <string>

namespace render {
class Render;
}

namespace widget {

// The effect types, the named effect definitions of the configuration, and which dialog uses which.
class DialogEffectsManager : public base::Singletone<DialogEffectsManager> {
public:
    // Registers the "Anim" type.
    DialogEffectsManager();
    ~DialogEffectsManager() override;

    // The "DialogEffects" element (null: no effects at all): the definitions under "Data", then the links
    // under "Dialogs". QV_FAIL for an unknown type, a missing "name" or "effects", a name or dialog given
    // twice, or the failure of a definition's own Load; what was defined before a failure stays.
    QVResultEnum Load(const tinyxml2::XMLElement* effects);
    // QV_FAIL when the type name is taken already.
    QVResultEnum RegisterCreator(const std::string& type, std::unique_ptr<DialogEffectsDataCreatorBase> creator);
    // A fresh player for the dialog, or none for a dialog without a usable effect: not linked, linked to an
    // effect that is not defined, or whose player cannot be made (both logged). A dialog is never kept from
    // showing by its effects.
    QVResultEnum GetDialogEffects(DialogEffectsTarget* dialog, std::unique_ptr<DialogEffects>& out);

    // Loads the animations' mesh textures; set at start-up, before the effects are loaded.
    void SetRender(render::Render* render) { mRender = render; }
    render::Render* GetRender() const { return mRender; }

private:
    QVResultEnum LoadData(const tinyxml2::XMLElement& data);
    QVResultEnum LoadDialogs(const tinyxml2::XMLElement& dialogs);

    std::map<std::string, std::unique_ptr<DialogEffectsDataCreatorBase>> mCreators;
    std::map<std::string, std::unique_ptr<DialogEffectsData>> mData;
    std::map<std::string, std::string> mDialogs;
    render::Render* mRender = nullptr;
};

}  // namespace widget
