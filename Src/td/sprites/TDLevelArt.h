#pragma once

#include "Core/Math/Point2.h"
#include "Core/Render/Image.h"
#include "td/sprites/TDImageGroup.h"

#include <array>
#include <string>
#include <vector>

namespace file {
class ImageContainer;
}
struct TDBuildSpot;

// The marker of a build spot on the level picture, with the bonus icons around it.
class TDSpotFrame : public TDFrameEntry {
public:
    TDBuildSpot* spot = nullptr;  // the level's, not owned
    std::vector<TDFrameEntry*> icons;  // owned by the level art
};

// The picture of one loaded level: the layers of its layered document and the build spots' markers with
// their bonus icons, in one list sorted by layer index. Made anew at every level load.
class TDLevelArt {
public:
    // The spot pictures, then the picture layers of the document whose folder part the path names
    // (relative to the data root, UTF-8).
    explicit TDLevelArt(const std::string& picturePath);
    TDLevelArt(const TDLevelArt&) = delete;
    TDLevelArt& operator=(const TDLevelArt&) = delete;

    // A frame "#index" for the spot, showing the free spot's picture when owned (which opens the spot) or
    // the picture of its type, with one icon per bonus the spot gives. The draw list is sorted again by
    // sortDrawList.
    TDSpotFrame& addSpot(TDBuildSpot& spot, int index, bool owned);
    // Stable: the spot frames and icons, all at layer index -1, keep the order they were added in.
    void sortDrawList();
    // The spot now shows the picture of a free spot (owned or bought).
    void showOpen(TDSpotFrame& frame) const;

    const TDFrameList& drawList() const { return mDrawList; }
    const std::vector<TDSpotFrame*>& spotFrames() const { return mSpotFrames; }
    // Where the document's "fx" group places the level's ambient effects.
    const std::vector<math::Point2>& ambientPoints() const { return mAmbientPoints; }

private:
    void loadLayers(const std::string& picturePath);
    void addIcons(TDSpotFrame& frame);
    TDFrameEntry& addIcon(TDSpotFrame& frame, const render::Image& image, float width, float height);

    // "spots/s", "spots/g", "spots/p" of "td/spots": the pictures of spot types 0, 1 and 2.
    std::array<const TDFrameEntry*, 3> mSpotPictures{};
    const TDFrameEntry* mRadiusIcon = nullptr;
    const TDFrameEntry* mPowerIcon = nullptr;
    render::Image mIncomeIcon;
    TDFrameList mDrawList;
    std::vector<TDSpotFrame*> mSpotFrames;
    std::vector<math::Point2> mAmbientPoints;
};

// The positions of the layers directly in the "fx" group of a level picture; none without the group.
std::vector<math::Point2> readAmbientPoints(const file::ImageContainer& container);

// Frames that the level's drawing places among the units by their depth key, not under them: the spots'
// bonus icons ("##") and picture layers whose name begins with "$".
bool isDepthSortedArt(const TDFrameEntry& frame);
