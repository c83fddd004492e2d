#pragma once

#include "Core/Gui/Layer.h"
#include "Core/Gui/MaybeOwned.h"
#include "Core/Render/Image.h"

namespace layer {

// Draws an image at its local origin; hit where the image is opaque.
class ImageLayer : public Layer {
public:
    ImageLayer();
    ImageLayer(render::Image* image, bool owned);
    ~ImageLayer() override;

    // Replaces the image only (an owned one is deleted): code that swaps in an image of another size marks the
    // own box stale itself.
    void SetImage(render::Image* image, bool owned) { mImage.Reset(image, owned); }
    render::Image* GetImage() const { return mImage.Get(); }

    QVResultEnum DrawSelf(render::Graphics* graphics) override;
    void UpdateBounds() override;
    bool HitTestPixel(const math::Point3& local) override;

private:
    MaybeOwned<render::Image> mImage;
};

}  // namespace layer
