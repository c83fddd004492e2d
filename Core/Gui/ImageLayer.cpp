/*
 * Draws an image and derives the layer's box and pixel hits from it. Without an image the layer
 * draws nothing, has an empty own box and is never hit.
 */
#include "Core/Gui/ImageLayer.h"

#include "Core/Gui/ContentDrawScope.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

#include <cmath>

namespace layer {

// The box starts stale, so the first bounds pass calls UpdateBounds.
ImageLayer::ImageLayer() {
    mHasOwnBox = true;
    mOwnBoxValid = false;
}

ImageLayer::ImageLayer(render::Image* image, bool owned) : ImageLayer() {
    SetImage(image, owned);
}

// The image's type is complete here, for an owned one's deletion.
ImageLayer::~ImageLayer() = default;

QVResultEnum ImageLayer::DrawSelf(render::Graphics* graphics) {
    if (mImage.Get() == nullptr) {
        return QV_OK;
    }
    ContentDrawScope scope(graphics, *this, false);
    graphics->DrawImage(*mImage.Get());
    return QV_OK;
}

void ImageLayer::UpdateBounds() {
    mOwnBox = {};
    if (const render::Image* image = mImage.Get(); image != nullptr) {
        mOwnBox.AddPoint({0.f, 0.f, 0.f});
        mOwnBox.AddPoint({static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight()), 0.f});
    }
}

bool ImageLayer::HitTestPixel(const math::Point3& local) {
    return mImage.Get() != nullptr && mImage.Get()->HitTestPixel(static_cast<int>(std::floor(local.x + 0.5f)),
                                                           static_cast<int>(std::floor(local.y + 0.5f)));
}

}  // namespace layer
