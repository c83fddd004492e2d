#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"
#include "td/data/TDBezier.h"
#include "td/data/TDBuildSpot.h"
#include "td/data/TDLink.h"
#include "td/data/TDPoint.h"
#include "td/data/TDWaveProto.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class TDUnitDB;

// The first record of the list with that id, or null.
template <class T>
T* findById(const std::vector<std::unique_ptr<T>>& list, int id) {
    for (const auto& item : list) {
        if (item->id == id) {
            return item.get();
        }
    }
    return nullptr;
}

// A level document as plain records: its picture, budget, graph (points and links), build spots and
// waves, in document order. The level graph's route queries live here too.
class TDLevel {
public:
    // Reads the document through the file manager. A document that is missing, does not parse or lacks
    // a part the game needs fails (logged) and leaves the level empty.
    QVResultEnum load(const base::WString& path, const TDUnitDB* db);
    // The same from the document's text. With a registry, unknown unit and tower ids are refused.
    QVResultEnum loadFromText(const std::string& xml, const TDUnitDB* db);
    void clear();

    void loadPoints(const tinyxml2::XMLElement* points);
    void loadLinks(const tinyxml2::XMLElement* links);
    void loadSpots(const tinyxml2::XMLElement* spots);
    // Fails (with a log line) on a timeout that is not a number of seconds up to an hour.
    QVResultEnum loadWaves(const tinyxml2::XMLElement* waves);

    const std::vector<std::unique_ptr<TDPoint>>& points() const { return mPoints; }
    const std::vector<std::unique_ptr<TDLink>>& links() const { return mLinks; }
    const std::vector<std::unique_ptr<TDBuildSpot>>& spots() const { return mSpots; }
    const std::vector<std::unique_ptr<TDWaveProto>>& waves() const { return mWaves; }
    // Hands the waves to the wave manager, which owns them while the level is played.
    std::vector<std::unique_ptr<TDWaveProto>> takeWaves() { return std::move(mWaves); }
    float wavesTimeout() const { return mWavesTimeout; }
    int budget() const { return mBudget; }
    // The cut "li" text, relative to "td/data/".
    const std::string& picturePath() const { return mPicturePath; }

    // The first point with that id, or null.
    TDPoint* findPoint(int id) const;
    // The first point marked as goal (where spawned units head), or null.
    TDPoint* findGoalPoint() const;
    // The last point marked as goal (where computed routes end), or null.
    TDPoint* findLastGoalPoint() const;
    // The first point marked as spawn point, or null.
    TDPoint* findSpawnPoint() const;
    std::vector<TDPoint*> spawnPoints() const;

    // The points joined to the point by a link, each once, in link order.
    std::vector<TDPoint*> neighbours(const TDPoint& point) const;
    // The straight distance between two points when a link joins them (either way), else -1.
    float linkDistance(const TDPoint& a, const TDPoint& b) const;
    // The first link whose ends are the two points' ids in either order, or null.
    const TDLink* findLink(const TDPoint& a, const TDPoint& b) const;
    // The link's position in the document's link list, or -1.
    int linkIndex(const TDLink* link) const;
    // The link's curve; none when an end names no point.
    std::optional<TDCurve> linkCurve(const TDLink& link) const;
    // Ten straight chords along the centre line; 0 for a null link.
    float linkLength(const TDLink* link) const;
    // The shortest route of point ids from start to goal, both included, by the straight distances of
    // the links; empty when the goal cannot be reached or equals the start.
    std::vector<int> findPath(const TDPoint& start, const TDPoint& goal) const;

private:
    QVResultEnum validate(const TDUnitDB* db);
    QVResultEnum linkWaves(const std::vector<int>& keptIndex);
    void indexPoints();
    void indexLinks();

    std::vector<std::unique_ptr<TDPoint>> mPoints;
    std::vector<std::unique_ptr<TDLink>> mLinks;
    std::vector<std::unique_ptr<TDBuildSpot>> mSpots;
    std::vector<std::unique_ptr<TDWaveProto>> mWaves;
    // Lookups of the graph queries, rebuilt whenever the points or links are read: the first point of an
    // id, the other end of each link at a point id (in link order), the first link joining two ids.
    std::unordered_map<int, size_t> mPointById;
    std::unordered_map<int, std::vector<int>> mLinkEnds;
    std::map<std::pair<int, int>, size_t> mLinkByEnds;
    float mWavesTimeout = 0.0f;
    int mBudget = 0;
    std::string mPicturePath;
};

// The level picture path from an "li" text: what follows the last "/td/data/", without a leading "./",
// cut to its last two components.
std::string cutLevelPicturePath(std::string li);
// A decimal integer as the budget text holds it: leading white space and a sign allowed, reading stops at
// the first other character, no digits give 0, values beyond the int range saturate.
int parseBudget(const char* text);
// The level's starting gold with the bought start-budget bonus (a fraction).
int levelStartingGold(int budget, float startBudgetBonus);

// "td/levels_normal/level_EE_LL.xml" (hardcore in mode 3), episode and level counted from 1 in the name.
base::WString levelDocumentPath(int mode, int episode, int level);
// The level's route cache: the same name ending ".cache".
base::WString routeCachePath(int mode, int episode, int level);
// The music of the episode's levels (episode from 0).
base::WString levelMusicPath(int episode);
