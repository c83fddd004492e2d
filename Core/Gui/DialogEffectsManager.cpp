/*
 * Turns the configuration into three lookups: type name to creator, effect name to definition, and
 * dialog name to effect name. Load fills the last two from XML, and GetDialogEffects follows them
 * from a dialog's name to a fresh player. Errors in the configuration stop Load, while errors met
 * when a dialog is shown are logged and cost only its effects.
 */
#include "Core/Gui/DialogEffectsManager.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Gui/DialogAnimEffectsData.h"
#include "Core/Gui/DialogEffects.h"
#include "Core/Gui/DialogEffectsTarget.h"

#include <tinyxml2.h>

namespace widget {

namespace {

// Logs the reason and returns QV_FAIL, so a caller can report and leave in one statement. Callers
// that answer with another result ignore the returned one.
QVResultEnum Fail(const std::string& reason) {
    QV_LOG(u"Dialog effects: %s\n", base::MakeLogStyle(u"error"), base::ToWideString(reason));
    return QV_FAIL;
}

}  // namespace

DialogEffectsManager::DialogEffectsManager() {
    // Types must be registered before Load, since LoadData rejects an element whose type has no
    // creator yet.
    RegisterCreator("Anim", std::make_unique<DialogEffectsDataCreator<DialogAnimEffectsData>>());
}

DialogEffectsManager::~DialogEffectsManager() = default;

QVResultEnum DialogEffectsManager::RegisterCreator(const std::string& type,
                                                   std::unique_ptr<DialogEffectsDataCreatorBase> creator) {
    // An existing entry is left as it is, and the refused creator is destroyed when the call ends.
    return mCreators.try_emplace(type, std::move(creator)).second ? QV_OK : QV_FAIL;
}

QVResultEnum DialogEffectsManager::Load(const tinyxml2::XMLElement* effects) {
    if (effects == nullptr) {
        return QV_OK;
    }
    if (const tinyxml2::XMLElement* data = effects->FirstChildElement("Data")) {
        if (QVResultEnum result = LoadData(*data); result != QV_OK) {
            return result;
        }
    }
    // The links are not checked against the definitions here; a link to an undefined effect is
    // noticed only in GetDialogEffects.
    if (const tinyxml2::XMLElement* dialogs = effects->FirstChildElement("Dialogs")) {
        return LoadDialogs(*dialogs);
    }
    return QV_OK;
}

QVResultEnum DialogEffectsManager::LoadData(const tinyxml2::XMLElement& data) {
    for (const tinyxml2::XMLElement* child = data.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // The element's own name is the type and its "name" attribute the key: <Anim name="fade">
        // makes an "Anim" definition stored as "fade".
        const auto creator = mCreators.find(child->Name());
        if (creator == mCreators.end()) {
            return Fail(std::string("unknown effect type '") + child->Name() + "'");
        }
        const char* name = child->Attribute("name");
        if (name == nullptr) {
            return Fail(std::string("an effect of type '") + child->Name() + "' has no name");
        }
        std::unique_ptr<DialogEffectsData> definition = creator->second->Create();
        // Loaded before it is stored, so a definition that failed never gets into mData.
        if (QVResultEnum result = definition->Load(*child); result != QV_OK) {
            Fail(std::string("effect '") + name + "' cannot be loaded");
            // Passes on the definition's own result rather than the QV_FAIL from the logging call.
            return result;
        }
        if (!mData.try_emplace(name, std::move(definition)).second) {
            return Fail(std::string("effect '") + name + "' is defined twice");
        }
    }
    return QV_OK;
}

QVResultEnum DialogEffectsManager::LoadDialogs(const tinyxml2::XMLElement& dialogs) {
    for (const tinyxml2::XMLElement* child = dialogs.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* effects = child->Attribute("effects");
        if (effects == nullptr) {
            return Fail(std::string("dialog '") + child->Name() + "' names no effects");
        }
        // Here the element's name is the dialog's: <Options effects="fade"/> links the dialog
        // called "Options" to the effect "fade". A dialog name must therefore be a valid XML
        // element name to be linked.
        if (!mDialogs.try_emplace(child->Name(), effects).second) {
            return Fail(std::string("dialog '") + child->Name() + "' is listed twice");
        }
    }
    return QV_OK;
}

QVResultEnum DialogEffectsManager::GetDialogEffects(DialogEffectsTarget* dialog, std::unique_ptr<DialogEffects>& out) {
    // Emptied first, so each early return below leaves the caller without a player.
    out.reset();
    if (dialog == nullptr) {
        return QV_FAIL;
    }
    const auto link = mDialogs.find(dialog->GetName());
    // A dialog without a link is a normal case and is not logged.
    if (link == mDialogs.end()) {
        return QV_OK;
    }
    // A dialog left without its show part would stay modal and disabled for good, so a broken link only
    // costs the effects.
    const auto data = mData.find(link->second);
    if (data == mData.end()) {
        Fail("dialog '" + link->first + "' uses the undefined effect '" + link->second + "'; shown without effects");
        return QV_OK;
    }
    if (data->second->CreateEffects(dialog, out) != QV_OK) {
        // The result of CreateEffects is not passed on, because Dialog::OnAddedToManager would
        // return on it without reaching OnShown.
        out.reset();
        Fail("effect '" + link->second + "' of dialog '" + link->first + "' cannot play; shown without effects");
    }
    return QV_OK;
}

}  // namespace widget
