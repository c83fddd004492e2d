/*
 * Stores frame rectangles by list name and answers count, rectangle and size questions, for a
 * group or for a unit record that may have none.
 */
#include "td/TDImageGroup.h"

#include "td/TDUnitProto.h"

#include <algorithm>

void TDImageGroup::setFrames(const std::string& list, std::vector<TDFrameRect> frames) {
    mLists[list] = std::move(frames);
}

const std::vector<TDFrameRect>& TDImageGroup::frames(const std::string& list) const {
    // One shared empty list gives a missing name something valid to refer to, without adding an
    // entry as the index operator would.
    static const std::vector<TDFrameRect> kNone;
    const auto it = mLists.find(list);
    return it != mLists.end() ? it->second : kNone;
}

TDFrameSize TDImageGroup::extents() const {
    TDFrameSize size;
    for (const auto& [name, frames] : mLists) {
        for (const TDFrameRect& frame : frames) {
            // Edges are measured from the document's origin: a frame at x 40 with width 60 gives
            // 100, and no frames give 0.
            size.width = std::max(size.width, frame.x + frame.width);
            size.height = std::max(size.height, frame.y + frame.height);
        }
    }
    return size;
}

int frameCount(const TDUnitProto& record, const char* list) {
    return record.imageGroup != nullptr ? static_cast<int>(record.imageGroup->frames(list).size()) : 0;
}

std::optional<TDFrameRect> frameRect(const TDUnitProto& record, const char* list, size_t index) {
    if (record.imageGroup == nullptr) {
        return std::nullopt;
    }
    const std::vector<TDFrameRect>& frames = record.imageGroup->frames(list);
    if (index >= frames.size()) {
        return std::nullopt;
    }
    return frames[index];
}

TDFrameSize groupExtents(const TDUnitProto& record) {
    return record.imageGroup != nullptr ? record.imageGroup->extents() : TDFrameSize{};
}
