#pragma once

#include "Core/Gui/GameControlHelper.h"
#include "Core/Gui/Layer.h"
#include "Core/Math/Rect.h"

namespace gui {

// A layer that builds itself from a document: a few state pictures (normal, hovered, ...) of which one is
// shown at a time, the control sitting at the centre of their union so that scaling and turning it happen
// about that centre. Hit only through its children.
class GameControl : public layer::Layer, public GameControlHelper {
public:
    GameControl() = default;
    // Deletes the state pictures.
    ~GameControl() override;

    // An empty name leaves the state without a picture. The picture is kept in the state, not yet in the tree,
    // and its rectangle joins the bounds.
    QVResultEnum LoadStateLayer(int index, const base::WString& name, layer::ImageLayer** out = nullptr);
    // Moves the control to the centre of the bounds and its state pictures under it, where they were.
    void CenterOnStateLayers();

    const math::Rect& GetBounds() const { return mBounds; }
    bool AreBoundsValid() const { return mBoundsValid; }
    layer::ImageLayer* GetStateLayer(int index) const { return mStates[index]; }

protected:
    // The derived control's own array; its pictures are owned by the control.
    void SetStates(layer::ImageLayer** states, int count) {
        mStates = states;
        mStateCount = count;
    }

private:
    math::Rect mBounds;
    bool mBoundsValid = false;
    layer::ImageLayer** mStates = nullptr;
    int mStateCount = 0;
};

}  // namespace gui
