#pragma once

#include "Core/Base/WideString.h"
#include "Core/Math/Point2.h"
#include "Core/Math/Point4.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/Image.h"

#include <memory>

namespace base {
class ImageInfo;
}
namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class Layer;
}  // namespace layer
namespace render {
class Graphics;
}

// One positioned frame of a layered document: the layer's name (its full path in the document), its
// rectangle in design pixels (top-left origin) and its picture. The picture is a counted handle, so copies
// of a frame share it; a frame without a picture (no renderer, or a layer that failed to load) draws nothing.
class TDFrameEntry {
public:
    TDFrameEntry() = default;
    TDFrameEntry(const TDFrameEntry&) = default;
    TDFrameEntry& operator=(const TDFrameEntry&) = default;
    virtual ~TDFrameEntry() = default;

    // A new visible frame of that layer of the document, its picture loaded relative to the document; null
    // when the document has no such layer.
    static std::unique_ptr<TDFrameEntry> createFromPsdLayer(file::ImageContainer& container,
                                                            const base::WString& layerPath);

    // Plain frames are drawn by their owners; the button frame draws and animates itself.
    virtual void draw(render::Graphics& /*graphics*/, float /*zoom*/, const math::Point2& /*zoomCentre*/) {}
    virtual void onMouseMove(int /*x*/, int /*y*/) {}
    virtual void update(float /*dt*/) {}

    // The picture centred on the frame's transform (as an animation placed it), in the current colour.
    void drawPlaced(render::Graphics& graphics) const;

    float centerX() const { return x + width / 2.0f; }
    float centerY() const { return y + height / 2.0f; }

    base::WString name;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int layerIndex = 0;
    // What the level's depth-sorted drawing orders frames by, ascending.
    float depthKey = 0.0f;
    bool visible = true;
    math::Point4 color{1.0f, 1.0f, 1.0f, 1.0f};
    math::Point4 color2;
    render::Image image;
    // Written by an animation when it shows this frame.
    math::Transform2D transform;
};

// A frame of a screen's button: shrinks to 0.9 while the pointer is over it and grows back when it leaves.
class TDButtonFrame : public TDFrameEntry {
public:
    TDButtonFrame() = default;
    explicit TDButtonFrame(const TDFrameEntry& frame) : TDFrameEntry(frame) {}

    // In its own colour, the picture centred on the rectangle's centre at the hover scale, then zoomed
    // about the window's zoom centre.
    void draw(render::Graphics& graphics, float zoom, const math::Point2& zoomCentre) override;
    // Strictly inside the rectangle: a point on the edge is not over the button.
    void onMouseMove(int x, int y) override;
    void update(float dt) override;

    float hoverScale = 1.0f;
    bool hovered = false;
};

// The picture centred on the placement (or on a point), in the current colour; nothing for an empty one.
void drawImageCentred(render::Graphics& graphics, const render::Image& image, const math::Transform2D& placement,
                      bool flipX = false);
void drawImageCentred(render::Graphics& graphics, const render::Image& image, float x, float y);

// A hover scale one step further: down to 0.9 at `shrinkRate` per second while hovered, back up to 1.0 at
// `growRate` otherwise.
float easeHoverScale(float scale, bool hovered, float dt, float shrinkRate, float growRate);

// The layer's description, or null.
const base::ImageInfo* findPsdLayer(const file::ImageContainer& container, const base::WString& layerPath);
// The layer's picture through the sprite resources' renderer; an empty image without a renderer or when
// the layer cannot be loaded.
render::Image loadPsdLayerImage(file::ImageContainer& container, const base::WString& layerPath);
// Gives the image layer that layer's picture (owned; none when it fails to load) and moves it to the layer's
// position minus origin, at z 0; its transform is marked changed only when that moves it. False, leaving the
// image layer as it was, when there is no container or it has no such layer.
bool setLayerImageFromPsd(layer::ImageLayer& target, file::ImageContainer* container, const base::WString& layerPath,
                          const math::Point2& origin);
// Takes the layer out of its parent's child list, when it has a parent.
void detachLayer(layer::Layer& layer);
