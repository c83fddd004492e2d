#pragma once

#include "Core/Base/WideString.h"
#include "Core/Math/Point2.h"
#include "Core/Render/Image.h"
#include "td/sprites/TDFrameEntry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using TDFrameList = std::vector<std::unique_ptr<TDFrameEntry>>;

// One layered document cut into named frame lists ("walk", "death", "s_point", the unnamed top layers,
// ...), or one plain picture. Sizes and anchors come from the layout data alone, so the simulation reads
// them whether or not the pictures were loaded.
class TDImageGroup {
public:
    explicit TDImageGroup(base::WString name) : mName(std::move(name)) {}

    const base::WString& name() const { return mName; }

    // The list of that name; an empty list when the document has no such folder.
    const TDFrameList& frames(const std::string& list) const;
    size_t frameCount(const std::string& list) const { return frames(list).size(); }
    void setFrames(const std::string& list, TDFrameList frames);

    // The largest right and bottom edges over every frame.
    math::Point2 extents() const;
    // The point of the document that lands on a sprite's position: the first "s_point" frame's corner,
    // (50, 30) without one.
    math::Point2 anchor() const;

    int id = 0;
    // "td/" + the sheet row's "psd", for a group made from a row with one.
    std::string sourcePath;
    // The group was opened from a layered document (not cut from a folder of documents, not a picture).
    bool hasDocument = false;
    // "td/" + the sheet row's "img", for a group that is one plain picture.
    base::WString picturePath;
    render::Image picture;

private:
    base::WString mName;
    std::map<std::string, TDFrameList> mLists;
};
