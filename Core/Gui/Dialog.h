#pragma once

#include "Core/Gui/DialogEffectsTarget.h"
#include "Core/Gui/Frame.h"
#include "Core/Gui/WidgetHitTestListener.h"
#include "Core/Gui/WidgetListener.h"

#include <string>

namespace widget {

class DialogEffects;

// A frame with a name that shows and hides through the effects configured for that name, and closes itself
// through its frame manager. It is its own widget listener and the hit listener of its frame's layer.
class Dialog : public Frame, public WidgetListener, public WidgetHitTestListener, public DialogEffectsTarget {
public:
    Dialog();
    // Stops its effects.
    ~Dialog() override;

    virtual QVResultEnum Init() { return QV_OK; }
    // The show part ended (at once for a dialog without effects).
    QVResultEnum OnShown() override { return QV_OK; }
    // Queues the dialog's removal from its manager, deleted there when Close asked for it. Queued once per
    // stay in the manager, so a second close cannot make the manager's update fail.
    QVResultEnum RemoveFromManager() override;
    // Plays the hide part, which removes the dialog at its end; without effects removes it at once.
    virtual QVResultEnum Close(bool deleteAfter);
    // Stops and forgets the current effects. New effects (owned from here) join the manager's tasks and start
    // their show part; outside a manager they are deleted and the answer is QV_FAIL. None means the dialog is
    // shown at once.
    virtual QVResultEnum SetEffects(DialogEffects* effects);

    QVResultEnum OnDetachedFromFrame() override;
    QVResultEnum OnAddedToManager() override;
    QVResultEnum OnRemovedFromManager() override;

    const std::string& GetName() const override { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    layer::Layer* GetEffectsLayer() const override { return GetLayer(); }
    void ForgetEffects(DialogEffects* effects) override;
    DialogEffects* GetEffects() const { return mEffects; }
    bool DeletesAfterClose() const { return mDeleteAfterClose; }

private:
    void StopEffects();

    std::string mName;
    DialogEffects* mEffects = nullptr;
    bool mDeleteAfterClose = false;
    bool mRemovalQueued = false;
};

}  // namespace widget
