#pragma once

#include "Core/Base/WideString.h"
#include "Core/Gui/Layer.h"
#include "Core/Math/Point2.h"
#include "Core/Render/Image.h"

#include <memory>

namespace layer {
class ImageLayer;
class TextLayer;
}  // namespace layer

class TDFrameEntry;

// A button that lives in the layer tree: its normal and over pictures centred on its origin and a label over
// them. It shows the over picture and shrinks while the pointer is over it; its children go with it.
class HUDLayerButton : public layer::Layer {
public:
    HUDLayerButton(const TDFrameEntry& normal, const TDFrameEntry& over, const base::WString& label);
    ~HUDLayerButton() override;

    // Strictly inside the normal picture's rectangle at the button's position, whatever its scale.
    bool hitTest(int x, int y) const;
    // Hovered becomes the hit test, which it returns.
    bool onMouseMove(int x, int y);
    void update(float dt);
    virtual void onClick(int /*x*/, int /*y*/) {}

    layer::TextLayer& labelLayer() const { return *mLabel; }
    layer::ImageLayer& normalLayer() const { return *mNormalLayer; }
    layer::ImageLayer& overLayer() const { return *mOverLayer; }

    float hoverScale = 1.0f;
    bool hovered = false;

private:
    // The pictures outlive the layers that draw them.
    render::Image mNormalPicture;
    render::Image mOverPicture;
    math::Point2 mNormalSize;
    std::unique_ptr<layer::ImageLayer> mNormalLayer;
    std::unique_ptr<layer::ImageLayer> mOverLayer;
    std::unique_ptr<layer::TextLayer> mLabel;
};
