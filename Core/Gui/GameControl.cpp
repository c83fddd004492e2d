/*
 * Fills a control's state slots with pictures from its document and centres the control on them.
 * SetStates must supply the array first. LoadStateLayer then runs for each picture and grows the
 * union of their rectangles, and CenterOnStateLayers comes last because it reads the finished
 * bounds and puts the pictures into the tree.
 */
#include "Core/Gui/GameControl.h"

#include "Core/Base/Log.h"
#include "Core/Gui/ImageLayer.h"

#include <cmath>

namespace gui {

GameControl::~GameControl() {
    for (int i = 0; i < mStateCount; ++i) {
        delete mStates[i];
        mStates[i] = nullptr;
    }
}

QVResultEnum GameControl::LoadStateLayer(int index, const base::WString& name, layer::ImageLayer** out) {
    if (name.empty()) {
        return QV_OK;
    }
    if (index < 0 || index >= mStateCount) {
        QV_LOG(u"State %d of a control with %d states\n", base::MakeLogStyle(u"error"), index, mStateCount);
        return QV_FAIL;
    }
    math::RectF rect;
    layer::ImageLayer* image = nullptr;
    if (QVResultEnum result = LoadImageLayer(name, rect, image); result != QV_OK) {
        return result;
    }
    // Loading a state again replaces its picture, but the former rectangle stays in the union, as
    // the bounds only grow.
    delete mStates[index];
    mStates[index] = image;
    const math::Rect whole(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                           static_cast<int>(rect.h));
    mBounds = mBoundsValid ? mBounds.Unite(whole) : whole;
    mBoundsValid = true;
    if (out != nullptr) {
        *out = image;
    }
    return QV_OK;
}

void GameControl::CenterOnStateLayers() {
    // Bounds with x 10 and w 25 give floor(22.5) = 22; a picture at x 10 then moves to -12, which
    // under the control is 10 again.
    const math::Point3 centre{std::floor(mBounds.x + mBounds.w * 0.5f), std::floor(mBounds.y + mBounds.h * 0.5f),
                              0.f};
    SetPosition(centre);
    for (int i = 0; i < mStateCount; ++i) {
        if (layer::ImageLayer* state = mStates[i]; state != nullptr) {
            const math::Point3& at = state->GetPosition();
            state->SetPosition({at.x - centre.x, at.y - centre.y, at.z});
            AddChild(state);
        }
    }
}

}  // namespace gui
