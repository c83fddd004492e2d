/*
 * Assembles the level's draw list from the layers of the level picture, the build spots and their
 * bonus icons. Construction fetches the shared spot and icon pictures first, then loads and sorts
 * the document's layers. Spots are added afterwards, each followed by its icons, and addSpot only
 * appends, so sortDrawList has to run again to put them in layer order. The draw list owns every
 * frame; the spot list and each spot's icon list hold plain pointers into it.
 */
#include "td/sprites/TDLevelArt.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Format.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "td/data/TDBuildSpot.h"
#include "td/sprites/TDResources.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kIconSpacing = 33.0f;
constexpr float kIconBelowCentre = 25.0f;
constexpr float kIconDepthBelow = 30.0f;

// The folder part of a path, without its trailing separator.
base::WString folderOf(const base::WString& path) {
    // Either kind of slash ends the folder: "a/b.png" gives "a", and a bare file name gives an
    // empty path.
    const size_t cut = path.find_last_of(u"/\\");
    return cut == base::WString::npos ? base::WString() : path.substr(0, cut);
}

// A factor of the spot that is not 1 shows its icon; an absent one reads 0 and shows it too.
bool givesBonus(TDBuildSpot& spot, const char* name) {
    return spot.attributes.getFloat(name) != 1.0f;
}

}  // namespace

bool isDepthSortedArt(const TDFrameEntry& frame) {
    // The name "##" is the one addIcon gives to bonus icons; document layers qualify by a leading
    // '$'.
    return frame.name == u"##" || (!frame.name.empty() && frame.name.front() == u'$');
}

TDLevelArt::TDLevelArt(const std::string& picturePath) {
    const TDResources& resources = *TDResources::instance();
    // The order matches the spot type used as an index in addSpot, with 0 also standing for an
    // owned or open spot.
    const char16_t* pictures[] = {u"spots/s", u"spots/g", u"spots/p"};
    for (size_t i = 0; i < mSpotPictures.size(); ++i) {
        mSpotPictures[i] = resources.findFrame(u"td/spots", pictures[i], "");
        // A missing picture is logged and its entry stays null, so each use checks it.
        if (mSpotPictures[i] == nullptr) {
            QV_LOG(u"level art: no spot picture '%s'\n", base::MakeLogStyle(u"error"), pictures[i]);
        }
    }
    mRadiusIcon = resources.findFrame(u"td/ui", u"ui/radius_boost", "");
    mPowerIcon = resources.findFrame(u"td/ui", u"ui/power_boost", "");
    // One picture for every income icon of the level.
    mIncomeIcon = resources.loadImage(u"td/data/context/small_icons/income", nullptr);
    loadLayers(picturePath);
}

void TDLevelArt::loadLayers(const std::string& picturePath) {
    const base::WString folder = folderOf(base::ToWideString(picturePath));
    const std::unique_ptr<file::ImageContainer> document =
        file::FileManager::GetInstance()->OpenImageContainer(folder);
    if (document == nullptr) {
        QV_LOG(u"level art: no level picture '%s'\n", base::MakeLogStyle(u"error"), folder);
        // The draw list then starts without layers and there are no ambient points, but spots can
        // still be added.
        return;
    }
    std::vector<base::WString> names;
    document->ListFiles(u"", false, names, false);
    for (const base::WString& name : names) {
        std::unique_ptr<TDFrameEntry> frame = TDFrameEntry::createFromPsdLayer(*document, name);
        if (frame == nullptr) {
            continue;
        }
        // Taken from the rectangle, so it is right even when the picture did not load.
        frame->depthKey = frame->y + frame->height;  // its bottom edge
        mDrawList.push_back(std::move(frame));
    }
    sortDrawList();
    mAmbientPoints = readAmbientPoints(*document);
}

std::vector<math::Point2> readAmbientPoints(const file::ImageContainer& container) {
    std::vector<math::Point2> points;
    std::vector<base::WString> names;
    // A failed listing gives no points, not an error. Otherwise the top-left corner of each layer
    // listed under "fx" becomes a point.
    if (container.ListFiles(u"fx", false, names, false) != QV_OK) {
        return points;
    }
    for (const base::WString& name : names) {
        if (const base::ImageInfo* layer = container.GetImageInfo(name)) {
            points.push_back({layer->mRect.x, layer->mRect.y});
        }
    }
    return points;
}

TDSpotFrame& TDLevelArt::addSpot(TDBuildSpot& spot, int index, bool owned) {
    auto frame = std::make_unique<TDSpotFrame>();
    frame->name = base::FormatString(u"#%d", index);
    // Sorts before any layer with an index of 0 or more, which puts spots and icons at the front
    // of the list.
    frame->layerIndex = -1;
    frame->spot = &spot;
    if (owned) {
        spot.open = true;
    }
    // Clamped because it indexes three pictures: a type of 5 uses entry 2 and a negative one uses
    // entry 0. An owned spot uses entry 0 whatever its type.
    const size_t type = owned ? 0 : static_cast<size_t>(std::clamp(spot.type, 0, 2));
    if (const TDFrameEntry* picture = mSpotPictures[type]) {
        frame->image = picture->image;
        frame->width = picture->width;
        frame->height = picture->height;
    }
    // Whole pixels for the corner: a spot at x 100 with a picture 45 wide gives 77.5, cut to 77.
    // Without a picture the size is 0 and the corner is the spot's own point, cut the same way.
    frame->x = std::trunc(spot.x - frame->width / 2.0f);
    frame->y = std::trunc(spot.y - frame->height / 2.0f);
    frame->depthKey = spot.y;
    // The frame lives on the heap, so this reference outlasts the move into the list and later
    // growth of it.
    TDSpotFrame& added = *frame;
    mSpotFrames.push_back(&added);
    mDrawList.push_back(std::move(frame));
    // Comes after the rectangle is set, since the icons are laid out from the frame's centre.
    addIcons(added);
    return added;
}

void TDLevelArt::addIcons(TDSpotFrame& frame) {
    TDBuildSpot& spot = *frame.spot;
    if (givesBonus(spot, "radius_mult") && mRadiusIcon != nullptr) {
        addIcon(frame, mRadiusIcon->image, mRadiusIcon->width, mRadiusIcon->height);
    }
    if (givesBonus(spot, "damage_mult") && mPowerIcon != nullptr) {
        addIcon(frame, mPowerIcon->image, mPowerIcon->width, mPowerIcon->height);
    }
    if (givesBonus(spot, "income_mult")) {
        // The income icon is a bare image with no frame, so its size comes from the image itself.
        addIcon(frame, mIncomeIcon, static_cast<float>(mIncomeIcon.GetWidth()),
                static_cast<float>(mIncomeIcon.GetHeight()));
    }
    // A row 33 pixels apart, centred under the spot's centre.
    const float count = static_cast<float>(frame.icons.size());
    // Three icons make a row of 66, so around a centre of 100 they stand at 67, 100 and 133; a
    // single icon stands at the centre.
    const float row = kIconSpacing * std::max(count - 1.0f, 0.0f);
    for (size_t k = 0; k < frame.icons.size(); ++k) {
        TDFrameEntry& icon = *frame.icons[k];
        const float centreX = std::trunc(frame.centerX() - row / 2.0f + kIconSpacing * static_cast<float>(k));
        const float centreY = frame.centerY() + kIconBelowCentre;
        icon.x = centreX - icon.width / 2.0f;
        icon.y = centreY - icon.height / 2.0f;
        // The key ends up 55 below the frame's centre, so that an icon sorts after its own spot.
        icon.depthKey = centreY + kIconDepthBelow;
    }
}

TDFrameEntry& TDLevelArt::addIcon(TDSpotFrame& frame, const render::Image& image, float width, float height) {
    auto icon = std::make_unique<TDFrameEntry>();
    icon->name = u"##";
    icon->layerIndex = -1;
    icon->image = image;
    icon->width = width;
    icon->height = height;
    // Noted before the move, which leaves the local pointer empty.
    frame.icons.push_back(icon.get());
    mDrawList.push_back(std::move(icon));
    return *mDrawList.back();
}

void TDLevelArt::sortDrawList() {
    // Stability keeps frames of equal index in the order they were added, so a spot stays ahead of
    // its icons although all have index -1.
    std::stable_sort(mDrawList.begin(), mDrawList.end(),
                     [](const auto& a, const auto& b) { return a->layerIndex < b->layerIndex; });
}

void TDLevelArt::showOpen(TDSpotFrame& frame) const {
    // Only the picture changes; the rectangle and depth key stay as addSpot set them. The spot is
    // marked open even when there is no picture to show.
    if (const TDFrameEntry* picture = mSpotPictures[0]) {
        frame.image = picture->image;
    }
    if (frame.spot != nullptr) {
        frame.spot->open = true;
    }
}
