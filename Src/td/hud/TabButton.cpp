/*
 * Builds one tab from two pictures and a caption, and switches its look between normal, hovered
 * and selected. The outer layer carries position and scale; the inner one shifts the contents so
 * that scaling works from the bottom centre. Mouse moves only set the hovered flag, and update
 * turns it into the visible picture and an eased scale. A selected tab ignores the mouse and holds
 * its scale until showNormal releases it.
 */
#include "td/hud/TabButton.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/TextFormat.h"
#include "td/LocalStrings.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/TDFrameEntry.h"

namespace {

constexpr float kSelectedScale = 1.2f;
constexpr float kShrinkRate = 0.5f;
constexpr float kGrowRate = 1.0f;
constexpr float kCaptionWrapWidth = 211.0f;

// The layer's picture at the image layer's origin; the picture's size, zero when the layout lacks it.
math::Point2 placePicture(layer::ImageLayer& target, file::ImageContainer& layout, const base::WString& path) {
    const base::ImageInfo* source = findPsdLayer(layout, path);
    const math::Point2 origin = source != nullptr ? math::Point2{source->mRect.x, source->mRect.y} : math::Point2{};
    setLayerImageFromPsd(target, &layout, path, origin);  // logs a missing layer
    return source != nullptr ? math::Point2{source->mRect.w, source->mRect.h} : math::Point2{};
}

}  // namespace

TabButton::TabButton(file::ImageContainer& layout, const base::WString& captionKey)
    : mLabel(std::make_unique<layer::TextLayer>(board_fonts::get(board_fonts::kMain42_1),
                                                LocalStrings::instance()->get(captionKey), kCaptionWrapWidth, 0.0f,
                                                render::LINE_ALIGN_CENTER, true)),
      mOuter(std::make_unique<layer::Layer>()),
      mInner(std::make_unique<layer::Layer>()),
      mActive(std::make_unique<layer::ImageLayer>()),
      mInactive(std::make_unique<layer::ImageLayer>()) {
    // The active picture's size is kept because it centres the caption here and later sets the box
    // of hoverTest.
    mActiveSize = placePicture(*mActive, layout, kActivePicture);
    const math::Point2 inactiveSize = placePicture(*mInactive, layout, kInactivePicture);
    mLabel->SetAlignment(render::ALIGN_CENTER, render::ALIGN_CENTER);
    mLabel->SetPosition({mActiveSize.x / 2.0f, mActiveSize.y / 2.0f, 0.0f});
    mLabel->InvalidateOwnBox();
    mInner->AddChild(mInactive.get());
    mInner->AddChild(mActive.get());
    mInner->AddChild(mLabel.get());
    // Half the width to the left and the full height up puts the bottom centre on the outer
    // origin: a 200 by 60 picture moves to (-100, -60).
    mInner->SetPosition({-inactiveSize.x / 2.0f, -inactiveSize.y, 0.0f});
    mOuter->AddChild(mInner.get());
}

// Every layer leaves its parent as it is deleted.
TabButton::~TabButton() = default;

void TabButton::showSelected() {
    setFont(board_fonts::kMain42_1);
    hoverScale = kSelectedScale;
    selected = true;
    showActive(true);
}

// The scale is left alone here, so a tab losing the selection eases back from 1.2 in update
// instead of jumping. Clearing hovered means it lights up again only after the next mouse move
// over it.
void TabButton::showNormal() {
    setFont(board_fonts::kMain42_2);
    hovered = false;
    selected = false;
    showActive(false);
}

bool TabButton::hoverTest(int x, int y) const {
    if (!enabled) {
        return false;
    }
    // The half width is cut to whole pixels: a width of 211 gives 105, not 105.5.
    const auto halfWidth = static_cast<float>(static_cast<int>(mActiveSize.x) / 2);
    // The point is compared with the outer layer's position in its parent, so x and y must be in
    // the bar's coordinates. The hover scale is left out: the box keeps its size while the tab is
    // drawn larger or smaller.
    const math::Point3& origin = mOuter->GetPosition();
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    return px > origin.x - halfWidth && px < origin.x + halfWidth && py > origin.y - mActiveSize.y && py < origin.y;
}

void TabButton::onMouseMove(int x, int y) {
    if (!selected) {
        hovered = hoverTest(x, y);
    }
}

void TabButton::update(float dt) {
    // A selected tab skips the easing, which would otherwise pull it away from the 1.2 that
    // showSelected set. The scale is still handed to the layer below, since showSelected changes
    // only the field.
    if (!selected) {
        showActive(hovered);
        hoverScale = easeHoverScale(hoverScale, hovered, dt, kShrinkRate, kGrowRate);
    }
    // A flat tab: the layer tree keeps the parent's depth on an axis of zero scale.
    mOuter->SetScale({hoverScale, hoverScale, 0.0f});
}

void TabButton::setFont(const char16_t* font) {
    mLabel->SetFont(board_fonts::get(font));
    // A new font can change the text's extent, so the box measured with the old one must be
    // dropped.
    mLabel->InvalidateOwnBox();
}

void TabButton::showActive(bool active) {
    mActive->SetVisible(active);
    mInactive->SetVisible(!active);
}
