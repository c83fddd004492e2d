#pragma once

#include "Core/Gui/DialogEffects.h"
#include "Core/Gui/LayerAnim.h"
#include "Core/Resource/ResourcePtr.h"

#include <cstdint>
#include <memory>

namespace widget {

class DialogAnimEffectsData;

// Plays the single layer of the show animation on the dialog's layer, then tells the dialog it is shown;
// on Hide plays the hide animation and then sends the dialog out of its frame manager.
class DialogAnimEffects : public DialogEffects {
public:
    enum State : int32_t {
        STATE_IDLE = 0,
        STATE_SHOWING = 1,
        STATE_SHOWN = 2,
        STATE_HIDING = 3,
        STATE_HIDDEN = 4,
    };

    DialogAnimEffects() = default;

    using base::Task::Init;
    // QV_OK only when both animations are there with exactly one layer each.
    QVResultEnum Init(DialogEffectsTarget* dialog, DialogAnimEffectsData& data);
    // The dialog is set through Init only.
    QVResultEnum SetDialog(DialogEffectsTarget* dialog) override;
    QVResultEnum Show() override;
    // During the show it is remembered and starts when the show ends; while hiding or hidden it is ignored.
    QVResultEnum Hide() override;
    void Stop() override;
    QVResultEnum Update(float dt) override;

    State GetState() const { return mState; }
    bool IsHideQueued() const { return mHideQueued; }

private:
    QVResultEnum StartPart(const resource::ResourcePtr& anim, State state);

    resource::ResourcePtr mShowAnim;
    resource::ResourcePtr mHideAnim;
    State mState = STATE_IDLE;
    std::unique_ptr<animation::LayerAnim> mPlayer;
    float mTime = 0.f;
    float mEndTime = 0.f;
    bool mHideQueued = false;
};

}  // namespace widget
