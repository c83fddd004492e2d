/*
 * Makes frames from the layers of a layered image and draws them centred on their place. A frame
 * takes its rectangle from the layer's record and its picture from the shared resources. For
 * buttons, onMouseMove sets the hover flag, update eases the scale towards it, and draw combines
 * that scale with the view zoom.
 */
#include "td/TDFrameEntry.h"

#include "Core/Base/ImageInfo.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "td/TDResources.h"

#include <algorithm>

namespace {

constexpr float kHoverScale = 0.9f;
// Rates are per second: hovering shrinks a button from 1 to 0.9 in 0.2 s, and leaving restores it
// in 0.1 s.
constexpr float kShrinkRate = 0.5f;
constexpr float kGrowRate = 1.0f;

void drawCentred(render::Graphics& graphics, const render::Image& image, const math::Transform2D& transform) {
    auto draw = graphics.DrawImage(image);
    draw->mHAlign = render::ALIGN_CENTER;
    draw->mVAlign = render::ALIGN_CENTER;
    draw.Transform(transform);
}

}  // namespace

std::unique_ptr<TDFrameEntry> TDFrameEntry::createFromPsdLayer(file::ImageContainer& container,
                                                               const base::WString& layerPath) {
    const base::ImageInfo* layer = findPsdLayer(container, layerPath);
    if (layer == nullptr) {
        return nullptr;
    }
    auto frame = std::make_unique<TDFrameEntry>();
    frame->name = layerPath;
    frame->x = layer->mRect.x;
    frame->y = layer->mRect.y;
    frame->width = layer->mRect.w;
    frame->height = layer->mRect.h;
    frame->layerIndex = layer->mIndex;
    frame->image = loadPsdLayerImage(container, layerPath);
    return frame;
}

void TDFrameEntry::drawPlaced(render::Graphics& graphics) const {
    if (!image.IsEmpty()) {
        drawCentred(graphics, image, transform);
    }
}

void TDButtonFrame::draw(render::Graphics& graphics, float zoom, const math::Point2& zoomCentre) {
    if (image.IsEmpty()) {
        return;
    }
    graphics.SetColor(color);
    math::Transform2D placed;
    // The order matters: shrink about the button's own centre, move relative to the zoom centre,
    // zoom, move back. A centre at 300 with zoom 2 about 200 lands at 400.
    placed.Scale(hoverScale, hoverScale);
    placed.Translate(centerX() - zoomCentre.x, centerY() - zoomCentre.y);
    placed.Scale(zoom, zoom);
    placed.Translate(zoomCentre.x, zoomCentre.y);
    drawCentred(graphics, image, placed);
}

void TDButtonFrame::onMouseMove(int px, int py) {
    const auto fx = static_cast<float>(px);
    const auto fy = static_cast<float>(py);
    // The unshrunk rectangle is tested, so the hover shrink cannot pull the edge from under the
    // pointer and make it flicker.
    hovered = fx > x && fx < x + width && fy > y && fy < y + height;
}

void TDButtonFrame::update(float dt) {
    hoverScale = hovered ? std::max(hoverScale - dt * kShrinkRate, kHoverScale)
                         : std::min(hoverScale + dt * kGrowRate, 1.0f);
}

const base::ImageInfo* findPsdLayer(const file::ImageContainer& container, const base::WString& layerPath) {
    return container.GetImageInfo(layerPath);
}

render::Image loadPsdLayerImage(file::ImageContainer& container, const base::WString& layerPath) {
    return TDResources::instance()->loadImage(layerPath, &container);
}
