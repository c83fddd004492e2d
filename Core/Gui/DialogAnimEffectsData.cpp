/*
 * Holds the two animation paths of one effect definition and makes players from them. With preload
 * the animations are fetched while the configuration loads, and DialogAnimEffects::Init takes the
 * kept handles; otherwise each new player fetches them through GetShowAnim and GetHideAnim.
 */
#include "Core/Gui/DialogAnimEffectsData.h"

#include "Core/Base/Encoding.h"
#include "Core/Gui/AnimData.h"
#include "Core/Gui/DialogAnimEffects.h"
#include "Core/Gui/DialogEffectsManager.h"
#include "Core/Resource/ResourceManager.h"

#include <tinyxml2.h>

namespace widget {

namespace {

QVResultEnum GetAnim(const base::WString& path, resource::ResourcePtr& out) {
    out = resource::ResourceManager::GetInstance()->Get<animation::AnimData>(path);
    if (!out) {
        return QV_FAIL;
    }
    auto* anim = out.As<animation::AnimData>();
    // The resource manager may hand out an animation that an earlier request has loaded, which
    // then needs no second Load.
    if (anim->IsLoaded()) {
        return QV_OK;
    }
    // The render has to be set before Load. For a preloaded definition this already happens during
    // DialogEffectsManager::Load.
    anim->SetRender(DialogEffectsManager::GetInstance()->GetRender());
    return anim->Load();
}

}  // namespace

QVResultEnum DialogAnimEffectsData::Load(const tinyxml2::XMLElement& element) {
    const char* show = element.Attribute("show_anim_data");
    const char* hide = element.Attribute("hide_anim_data");
    if (show == nullptr || hide == nullptr) {
        return QV_FAIL;
    }
    mShowPath = base::ToWideString(show);
    mHidePath = base::ToWideString(hide);
    mPreload = element.Attribute("preload") != nullptr;
    if (!mPreload) {
        // Without preload the paths are not tried here, so a wrong one shows up only when a player
        // is made.
        return QV_OK;
    }
    if (QVResultEnum result = GetShowAnim(mShowAnim); result != QV_OK) {
        return result;
    }
    return GetHideAnim(mHideAnim);
}

QVResultEnum DialogAnimEffectsData::GetShowAnim(resource::ResourcePtr& out) {
    return GetAnim(mShowPath, out);
}

QVResultEnum DialogAnimEffectsData::GetHideAnim(resource::ResourcePtr& out) {
    return GetAnim(mHidePath, out);
}

QVResultEnum DialogAnimEffectsData::CreateEffects(DialogEffectsTarget* dialog, std::unique_ptr<DialogEffects>& out) {
    auto effects = std::make_unique<DialogAnimEffects>();
    if (QVResultEnum result = effects->Init(dialog, *this); result != QV_OK) {
        // Not handed out, so it must not clear the dialog's reference to another player.
        effects->Stop();
        return result;
    }
    // Handed over only after Init succeeded, so out is untouched on failure.
    out = std::move(effects);
    return QV_OK;
}

}  // namespace widget
