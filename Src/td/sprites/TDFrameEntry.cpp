/*
 * Builds positioned frames from document layers and draws pictures centred on a transform. A layer
 * is looked up for its rectangle first and its picture is loaded second, so layout data survives a
 * failed load. Pictures pass through one centred draw helper, which leaves the current colour to
 * its caller. The button frame adds a hover scale that pointer moves aim and updates step, and the
 * same easing is open to other callers with their own rates.
 */
#include "td/sprites/TDFrameEntry.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Render/Graphics.h"
#include "td/sprites/TDResources.h"

#include <algorithm>
#include <utility>

namespace {

// The smallest hover scale for every caller of easeHoverScale; the two rates below are the button
// frame's own.
constexpr float kHoverScale = 0.9f;
constexpr float kShrinkRate = 0.5f;
constexpr float kGrowRate = 1.0f;

}  // namespace

void drawImageCentred(render::Graphics& graphics, const render::Image& image, const math::Transform2D& placement,
                      bool flipX) {
    if (image.IsEmpty()) {
        return;
    }
    auto draw = graphics.DrawImage(image);
    draw->mHAlign = render::ALIGN_CENTER;
    draw->mVAlign = render::ALIGN_CENTER;
    draw->mFlipX = flipX;
    draw.Transform(placement);
}

void drawImageCentred(render::Graphics& graphics, const render::Image& image, float x, float y) {
    math::Transform2D placement;
    placement.Translate(x, y);
    drawImageCentred(graphics, image, placement);
}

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
    // May come back empty; the frame is still returned, with its rectangle and index filled in.
    frame->image = loadPsdLayerImage(container, layerPath);
    return frame;
}

void TDFrameEntry::drawPlaced(render::Graphics& graphics) const {
    if (!image.IsEmpty()) {
        drawImageCentred(graphics, image, transform);
    }
}

void TDButtonFrame::draw(render::Graphics& graphics, float zoom, const math::Point2& zoomCentre) {
    if (image.IsEmpty()) {
        return;
    }
    graphics.SetColor(color);
    math::Transform2D placed;
    // The order matters: the hover scale acts while the picture is still centred on the origin, so
    // it shrinks about its own centre. The zoom then acts on the offset from the zoom centre. With
    // a centre at (300, 200), a zoom centre at (100, 100) and zoom 0.5, the offset (200, 100)
    // becomes (100, 50) and the picture lands at (200, 150).
    placed.Scale(hoverScale, hoverScale);
    placed.Translate(centerX() - zoomCentre.x, centerY() - zoomCentre.y);
    placed.Scale(zoom, zoom);
    placed.Translate(zoomCentre.x, zoomCentre.y);
    drawImageCentred(graphics, image, placed);
}

void TDButtonFrame::onMouseMove(int px, int py) {
    const auto fx = static_cast<float>(px);
    const auto fy = static_cast<float>(py);
    hovered = fx > x && fx < x + width && fy > y && fy < y + height;
}

void TDButtonFrame::update(float dt) {
    hoverScale = easeHoverScale(hoverScale, hovered, dt, kShrinkRate, kGrowRate);
}

float easeHoverScale(float scale, bool hovered, float dt, float shrinkRate, float growRate) {
    // The limits stop any overshoot on a long step. At the button's rates, shrinking from 1.0 to
    // 0.9 takes 0.2 s and growing back takes 0.1 s.
    return hovered ? std::max(scale - dt * shrinkRate, kHoverScale) : std::min(scale + dt * growRate, 1.0f);
}

const base::ImageInfo* findPsdLayer(const file::ImageContainer& container, const base::WString& layerPath) {
    return container.GetImageInfo(layerPath);
}

render::Image loadPsdLayerImage(file::ImageContainer& container, const base::WString& layerPath) {
    return TDResources::instance()->loadImage(layerPath, &container);
}

bool setLayerImageFromPsd(layer::ImageLayer& target, file::ImageContainer* container, const base::WString& layerPath,
                          const math::Point2& origin) {
    // Checked before the target is touched, so a failure leaves its picture and position alone.
    const base::ImageInfo* source = container != nullptr ? findPsdLayer(*container, layerPath) : nullptr;
    if (source == nullptr) {
        QV_LOG(u"sprites: no layer '%s' to take a picture from\n", layerPath);
        return false;
    }
    render::Image image = loadPsdLayerImage(*container, layerPath);
    std::unique_ptr<render::Image> owned =
        image.IsEmpty() ? nullptr : std::make_unique<render::Image>(std::move(image));
    // The target takes over the pointer; a null one leaves it without a picture.
    target.SetImage(owned.release(), true);
    target.InvalidateOwnBox();  // the new picture may have another size
    // A layer at (120, 80) with origin (100, 50) goes to (20, 30).
    target.SetPosition({source->mRect.x - origin.x, source->mRect.y - origin.y, 0.0f});
    return true;
}

void detachLayer(layer::Layer& layer) {
    if (layer::Layer* parent = layer.GetParent(); parent != nullptr) {
        parent->RemoveChild(&layer);
    }
}
