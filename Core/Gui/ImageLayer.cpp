#include "Core/Gui/ImageLayer.h"

#include "Core/Gui/ContentDrawScope.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"

#include <cmath>

namespace layer {

ImageLayer::ImageLayer() {
    mHasOwnBox = true;
    mOwnBoxValid = false;
}

ImageLayer::ImageLayer(render::Image* image, bool owned) : ImageLayer() {
    SetImage(image, owned);
}

ImageLayer::~ImageLayer() {
    ReleaseImage();
}

void ImageLayer::ReleaseImage() {
    if (mOwnsImage) {
        delete mImage;
    }
    mImage = nullptr;
    mOwnsImage = false;
}

void ImageLayer::SetImage(render::Image* image, bool owned) {
    if (image != mImage) {
        ReleaseImage();
    }
    mImage = image;
    mOwnsImage = owned;
}

QVResultEnum ImageLayer::DrawSelf(render::Graphics* graphics) {
    if (mImage == nullptr) {
        return QV_OK;
    }
    ContentDrawScope scope(graphics, *this, false);
    graphics->DrawImage(*mImage);
    return QV_OK;
}

void ImageLayer::UpdateBounds() {
    mOwnBox = {};
    if (mImage != nullptr) {
        mOwnBox.AddPoint({0.f, 0.f, 0.f});
        mOwnBox.AddPoint({static_cast<float>(mImage->GetWidth()), static_cast<float>(mImage->GetHeight()), 0.f});
    }
}

bool ImageLayer::HitTestPixel(const math::Point3& local) {
    return mImage != nullptr && mImage->HitTestPixel(static_cast<int>(std::floor(local.x + 0.5f)),
                                                     static_cast<int>(std::floor(local.y + 0.5f)));
}

}  // namespace layer
