/*
 * Builds a button from three child layers and animates it by hover. The pointer handler only
 * records whether the cursor is inside; the next update turns that flag into one scale step and
 * into which of the two pictures shows.
 */
#include "td/hud/HUDLayerButton.h"

#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/TextFormat.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/TDFrameEntry.h"

namespace {

// Hovered layer buttons shrink faster than they grow back: the other way round from a screen's buttons.
constexpr float kShrinkRate = 1.0f;
constexpr float kGrowRate = 0.5f;
constexpr float kLabelWrapWidth = 400.0f;

// Passes on a pointer to the caller's image, so that image must stay in place as long as the
// layer. A frame of 100 by 40 goes to (-50, -20), which puts its middle on the button's origin.
std::unique_ptr<layer::ImageLayer> centredPicture(render::Image& picture, const TDFrameEntry& frame) {
    auto image = std::make_unique<layer::ImageLayer>(picture.IsEmpty() ? nullptr : &picture, false);
    image->SetPosition({-frame.width / 2.0f, -frame.height / 2.0f, 0.0f});
    return image;
}

}  // namespace

HUDLayerButton::HUDLayerButton(const TDFrameEntry& normal, const TDFrameEntry& over, const base::WString& label)
    : mNormalPicture(normal.image),
      mOverPicture(over.image),
      mNormalSize{normal.width, normal.height},
      mNormalLayer(centredPicture(mNormalPicture, normal)),
      mOverLayer(centredPicture(mOverPicture, over)),
      mLabel(std::make_unique<layer::TextLayer>(board_fonts::get(board_fonts::kMain42_3), label, kLabelWrapWidth, 0.0f,
                                                render::LINE_ALIGN_CENTER, true)) {
    mOverLayer->SetVisible(false);
    mLabel->SetAlignment(render::ALIGN_CENTER, render::ALIGN_CENTER);
    mLabel->InvalidateOwnBox();
    AddChild(mNormalLayer.get());
    AddChild(mOverLayer.get());
    AddChild(mLabel.get());
}

// Each child leaves this layer as its owner deletes it.
HUDLayerButton::~HUDLayerButton() = default;

bool HUDLayerButton::hitTest(int x, int y) const {
    if (!IsVisible()) {
        return false;
    }
    // The picture layer's position is minus half its size, so the sum is the top left corner. A
    // button at (200, 100) with a 100 by 40 picture takes x between 150 and 250 and y between 80
    // and 120. Parent positions are not added.
    const float left = GetPosition().x + mNormalLayer->GetPosition().x;
    const float top = GetPosition().y + mNormalLayer->GetPosition().y;
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    return px > left && px < left + mNormalSize.x && py > top && py < top + mNormalSize.y;
}

bool HUDLayerButton::onMouseMove(int x, int y) {
    hovered = hitTest(x, y);
    return hovered;
}

void HUDLayerButton::update(float dt) {
    hoverScale = easeHoverScale(hoverScale, hovered, dt, kShrinkRate, kGrowRate);
    SetScale({hoverScale, hoverScale, hoverScale});
    mNormalLayer->SetVisible(!hovered);
    mOverLayer->SetVisible(hovered);
}
