#pragma once

#include "Core/Base/WideString.h"
#include "Core/Gui/DialogEffectsData.h"
#include "Core/Resource/ResourcePtr.h"

namespace widget {

// An "Anim" effect: a show and a hide animation of one layer each, played on the dialog's layer.
class DialogAnimEffectsData : public DialogEffectsData {
public:
    // "show_anim_data" and "hide_anim_data" are required; "preload", whatever its value, loads both now and
    // shares them between every player of this definition.
    QVResultEnum Load(const tinyxml2::XMLElement& element) override;
    QVResultEnum CreateEffects(DialogEffectsTarget* dialog, std::unique_ptr<DialogEffects>& out) override;

    // A counted handle on the animation, loaded when it was not yet.
    QVResultEnum GetShowAnim(resource::ResourcePtr& out);
    QVResultEnum GetHideAnim(resource::ResourcePtr& out);

    bool IsPreloaded() const { return mPreload; }
    const resource::ResourcePtr& GetPreloadedShowAnim() const { return mShowAnim; }
    const resource::ResourcePtr& GetPreloadedHideAnim() const { return mHideAnim; }

private:
    base::WString mShowPath;
    base::WString mHidePath;
    resource::ResourcePtr mShowAnim;
    resource::ResourcePtr mHideAnim;
    bool mPreload = false;
};

}  // namespace widget
