#include "td/sprites/TDDrawQueue.h"

#include "Core/Render/Graphics.h"
#include "td/sprites/TDEmitterHandle.h"
#include "td/sprites/TDFrameEntry.h"

#include <algorithm>

namespace {

void drawItems(render::Graphics& graphics, std::vector<TDDrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const TDDrawItem& a, const TDDrawItem& b) { return a.key < b.key; });
    for (const TDDrawItem& item : items) {
        if (item.emitter != nullptr) {
            item.emitter->draw(graphics);
            continue;
        }
        graphics.SetColor(item.color);
        drawImageCentred(graphics, *item.image, item.placement, item.flipX);
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void TDDrawQueue::clear() {
    mGround.clear();
    mUpper.clear();
}

void TDDrawQueue::add(const render::Image& image, const math::Transform2D& placement, const math::Point4& color,
                      float key, bool upper, bool flipX) {
    if (image.IsEmpty()) {
        return;
    }
    TDDrawItem& item = (upper ? mUpper : mGround).emplace_back();
    item.image = &image;
    item.placement = placement;
    item.color = color;
    item.flipX = flipX;
    item.key = key;
}

void TDDrawQueue::addFrame(const TDFrameEntry& frame) {
    math::Transform2D placement;
    placement.Translate(frame.centerX(), frame.centerY());
    add(frame.image, placement, frame.color, frame.depthKey, false);
}

void TDDrawQueue::addEmitter(TDEmitterHandle& emitter, float key) {
    TDDrawItem& item = mGround.emplace_back();
    item.emitter = &emitter;
    item.key = key;
}

void TDDrawQueue::draw(render::Graphics& graphics) {
    drawItems(graphics, mGround);
    drawItems(graphics, mUpper);
}
