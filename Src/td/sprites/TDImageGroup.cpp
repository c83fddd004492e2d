/*
 * Stores frame lists by name and derives the group's size and anchor from their rectangles, with
 * missing lists read as empty.
 */
#include "td/sprites/TDImageGroup.h"

#include <algorithm>

const TDFrameList& TDImageGroup::frames(const std::string& list) const {
    // Static, so the returned reference stays valid after the call.
    static const TDFrameList kEmpty;
    const auto found = mLists.find(list);
    return found != mLists.end() ? found->second : kEmpty;
}

void TDImageGroup::setFrames(const std::string& list, TDFrameList frames) {
    // Replacing a list destroys its old frames, along with any pointers held to them.
    mLists[list] = std::move(frames);
}

math::Point2 TDImageGroup::extents() const {
    // Starting from zero means the extents are never negative.
    math::Point2 size;
    for (const auto& [name, list] : mLists) {
        for (const auto& frame : list) {
            size.x = std::max(size.x, frame->x + frame->width);
            size.y = std::max(size.y, frame->y + frame->height);
        }
    }
    return size;
}

math::Point2 TDImageGroup::anchor() const {
    const TDFrameList& points = frames("s_point");
    if (points.empty()) {
        return math::Point2{50.0f, 30.0f};
    }
    return math::Point2{points.front()->x, points.front()->y};
}
