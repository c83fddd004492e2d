/*
 * Collects pictures and particle effects during a frame, then sorts and draws them by depth key.
 * Both lists are filled through one append step, which stamps each item with its key and its place
 * in the adding order. Items hold plain pointers to images and emitters, so these must live until
 * the draw is done. Drawing does not empty the lists; clear does.
 */
#include "td/sprites/TDDrawQueue.h"

#include "Core/Render/Graphics.h"
#include "td/sprites/TDEmitterHandle.h"
#include "td/sprites/TDFrameEntry.h"

#include <algorithm>

namespace {

void drawItems(render::Graphics& graphics, std::vector<TDDrawItem>& items) {
    // A stable sort would take a buffer every frame; the order of adding breaks the ties instead.
    std::sort(items.begin(), items.end(), [](const TDDrawItem& a, const TDDrawItem& b) {
        // The order makes equal keys comparable, so the result is fixed although std::sort is not
        // stable.
        return a.key < b.key || (a.key == b.key && a.order < b.order);
    });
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
    TDDrawItem& item = append(upper ? mUpper : mGround, key);
    item.image = &image;
    item.placement = placement;
    item.color = color;
    item.flipX = flipX;
}

TDDrawItem& TDDrawQueue::append(std::vector<TDDrawItem>& list, float key) {
    TDDrawItem& item = list.emplace_back();
    item.key = key;
    // The size after appending is unique within the list until it is cleared: the first item gets
    // 1, the second 2.
    item.order = static_cast<uint32_t>(list.size());
    return item;
}

void TDDrawQueue::addFrame(const TDFrameEntry& frame) {
    math::Transform2D placement;
    // Pictures are drawn centred, so the placement is the rectangle's centre, not its corner.
    placement.Translate(frame.centerX(), frame.centerY());
    add(frame.image, placement, frame.color, frame.depthKey, false);
}

void TDDrawQueue::addEmitter(TDEmitterHandle& emitter, float key) {
    append(mGround, key).emitter = &emitter;
}

void TDDrawQueue::draw(render::Graphics& graphics) {
    drawItems(graphics, mGround);
    drawItems(graphics, mUpper);
}
