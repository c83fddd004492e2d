#pragma once

#include "Core/Base/Task.h"

namespace widget {

class DialogEffectsTarget;

// A dialog's show and hide player: a task that its parent in the task tree owns and deletes once finished.
// Its dialog hands it to the frame manager (base::Task::AddTask), starts it with Show and closes with Hide;
// a dialog that leaves the manager or goes away calls Stop first.
class DialogEffects : public base::Task {
public:
    // Tells a dialog it still knows to drop its reference, so that no dialog points at a deleted player.
    ~DialogEffects() override;

    virtual QVResultEnum SetDialog(DialogEffectsTarget* dialog);
    virtual QVResultEnum Show() = 0;
    // Ends with the dialog's RemoveFromManager.
    virtual QVResultEnum Hide() = 0;
    // Finishes the task and forgets the dialog: nothing of the dialog is touched afterwards.
    virtual void Stop();

    DialogEffectsTarget* GetDialog() const { return mDialog; }

protected:
    DialogEffects();

    DialogEffectsTarget* mDialog = nullptr;
};

}  // namespace widget
