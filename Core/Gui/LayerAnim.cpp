/*
 * Samples an animated layer's motion curves at one time and writes the values to the target layer
 * through its setters. Placement and opacity come first; colour and tint follow only for a record
 * that has a colour. A null target or record fails before anything is written.
 */
#include "Core/Gui/LayerAnim.h"

#include "Core/Gui/AnimLayerData.h"
#include "Core/Gui/Layer.h"

#include <algorithm>

namespace animation {

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

}  // namespace

QVResultEnum LayerAnim::Apply(float time) {
    if (mTarget == nullptr || mData == nullptr) {
        return QV_FAIL;
    }
    const auto at = [&](int motion) { return mData->motion[motion].Evaluate(time); };
    // The transform setters keep a value that did not change without marking anything.
    mTarget->SetX(at(AnimLayerData::MOTION_X));
    mTarget->SetY(at(AnimLayerData::MOTION_Y));
    mTarget->SetZ(at(AnimLayerData::MOTION_Z));
    mTarget->SetRotationY(at(AnimLayerData::MOTION_HEADING));
    mTarget->SetRotationX(at(AnimLayerData::MOTION_PITCH));
    mTarget->SetRotationZ(at(AnimLayerData::MOTION_BANK));
    mTarget->SetScaleX(at(AnimLayerData::MOTION_SCALE_X));
    mTarget->SetScaleY(at(AnimLayerData::MOTION_SCALE_Y));
    mTarget->SetScaleZ(at(AnimLayerData::MOTION_SCALE_Z));
    // Dissolve runs opposite to opacity: 0.25 gives an opacity of 0.75. A curve that overshoots to
    // 1.2 is clamped to 1 first and gives 0 instead of a negative opacity.
    const float opacity = 1.f - Clamp01(at(AnimLayerData::MOTION_DISSOLVE));
    if (opacity != mTarget->GetOpacity()) {
        mTarget->SetOpacity(opacity);
    }
    if (!mData->hasColour) {
        return QV_OK;
    }
    const auto colour = [&](int channel) { return Clamp01(mData->colour[channel].Evaluate(time)); };
    const math::Point4& old = mTarget->GetColor();
    // Alpha is carried over from the current colour, because only red, green and blue are read
    // from the record; the comparison below can therefore leave it out.
    const math::Point4 rgb{colour(AnimLayerData::COLOUR_RED), colour(AnimLayerData::COLOUR_GREEN),
                           colour(AnimLayerData::COLOUR_BLUE), old.a};
    if (rgb.r != old.r || rgb.g != old.g || rgb.b != old.b) {
        mTarget->SetColor(rgb);
    }
    const float tint = colour(AnimLayerData::COLOUR_TINT);
    if (tint != mTarget->GetTintAmount()) {
        mTarget->SetTintAmount(tint);
    }
    // A tint amount does nothing on a layer that is not drawn tinted.
    if (!mTarget->IsTinted()) {
        mTarget->SetTinted(true);
    }
    return QV_OK;
}

}  // namespace animation
