#pragma once

#include "Core/Math/Point4.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/Image.h"

#include <cstdint>
#include <vector>

class TDEmitterHandle;
class TDFrameEntry;
namespace render {
class Graphics;
}

// One thing of the level's depth-sorted drawing: a picture drawn centred on its placement, or a particle
// effect, ordered by its depth key (the screen y it stands on).
struct TDDrawItem {
    const render::Image* image = nullptr;
    TDEmitterHandle* emitter = nullptr;
    math::Transform2D placement;
    math::Point4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool flipX = false;
    float key = 0.0f;
    uint32_t order = 0;  // of adding: what came first stays under on a tie
};

// What stands on the level this frame, in two lists: the ground, which the level picture's depth-sorted
// layers join, and the upper layer above it (flying units, units on raised roads, shadows). Filled and
// emptied every frame; the lists keep their storage, so a warm frame allocates nothing.
class TDDrawQueue {
public:
    void clear();

    // The picture centred on the placement. Pictures are the images of the level's sprite groups, which
    // outlive the frame.
    void add(const render::Image& image, const math::Transform2D& placement, const math::Point4& color, float key,
             bool upper, bool flipX = false);
    // A frame at its own rectangle.
    void addFrame(const TDFrameEntry& frame);
    void addEmitter(TDEmitterHandle& emitter, float key);

    // Each list sorted by key (what was added first stays under on a tie), the ground first, from the top of
    // the screen down, so that lower things cover higher ones.
    void draw(render::Graphics& graphics);

    const std::vector<TDDrawItem>& ground() const { return mGround; }
    const std::vector<TDDrawItem>& upper() const { return mUpper; }

private:
    TDDrawItem& append(std::vector<TDDrawItem>& list, float key);

    std::vector<TDDrawItem> mGround;
    std::vector<TDDrawItem> mUpper;
};
