/*
 * Turns a level document into records that can be played and answers route and curve questions
 * about its graph. Loading clears the level, requires the six parts of "map", reads them and
 * rebuilds the id lookups, then validates: bad spots are reset, unplayable waves dropped and the
 * links between the remaining waves renumbered. A failure at any of these steps leaves the level
 * empty. Queries go through lookups that hold positions in the point and link lists, so these must
 * be rebuilt after either list changes. The free functions build file paths and read the picture
 * and budget texts.
 */
#include "td/data/TDLevel.h"

#include "Core/Base/Log.h"
#include "Core/File/ReadTextFile.h"
#include "td/data/DijkstraDataExtractor.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDXml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// More than an hour before a wave starts is a typing error in the level, not a pause.
constexpr int kLongestTimeout = 3600;

// A "timeout" attribute that is absent, not a number (it reads 0), or a finite number of seconds up
// to an hour either way.
bool isPlayableTimeout(const tinyxml2::XMLElement* e) {
    const char* text = e != nullptr ? e->Attribute("timeout") : nullptr;
    double seconds = 0.0;
    // Texts such as "inf" and "nan" can parse as numbers and are refused below; 3600 and -3600
    // pass, 3601 does not. The check has to come before the value is turned into an int.
    if (text == nullptr || !tinyxml2::XMLUtil::ToDouble(text, &seconds)) {
        return true;
    }
    return std::isfinite(seconds) && std::fabs(seconds) <= kLongestTimeout;
}

float pointDistance(const TDPoint& a, const TDPoint& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

base::WString twoDigits(int value) {
    base::WString text;
    if (value >= 0 && value < 10) {
        text.push_back(u'0');
    }
    for (char c : std::to_string(value)) {
        text.push_back(static_cast<char16_t>(c));
    }
    return text;
}

// Shared by the level document and its route cache, so both sit side by side under one name: mode
// 3, episode 0, level 4 gives "td/levels_hardcore/level_01_05".
base::WString levelFileStem(int mode, int episode, int level) {
    const base::WString folder = mode == 3 ? u"td/levels_hardcore/" : u"td/levels_normal/";
    return folder + u"level_" + twoDigits(episode + 1) + u"_" + twoDigits(level + 1);
}

}  // namespace

// The cuts run in a fixed order: marker, "./", then all but two components.
// "C:/work/td/data/gfx/maps/a.png" becomes "gfx/maps/a.png", then "/maps/a.png", and the last step
// drops the slash to give "maps/a.png". A text with a single slash inside, such as "maps/a.png",
// passes unchanged.
std::string cutLevelPicturePath(std::string li) {
    const std::string marker = "/td/data/";
    const size_t at = li.rfind(marker);
    if (at != std::string::npos) {
        li.erase(0, at + marker.size());
    }
    if (li.size() > 2 && li.compare(0, 2, "./") == 0) {
        li.erase(0, 2);
    }
    const size_t last = li.rfind('/');
    if (last != std::string::npos && last > 0) {
        const size_t secondLast = li.rfind('/', last - 1);
        if (secondLast != std::string::npos) {
            li.erase(0, secondLast);
        }
    }
    if (li.size() > 1 && li[0] == '/') {
        li.erase(0, 1);
    }
    return li;
}

int parseBudget(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Stopping at INT_MAX + 1 keeps a long row of digits from overflowing, yet leaves room for
        // INT_MIN: "-2147483648" survives the negation, while the same digits without the sign are
        // clamped to INT_MAX below.
        value = std::min<long long>(value * 10 + (*p - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The bonus is added on top of the budget: 200 with a bonus of 0.25 gives 200 + 50 = 250.
int levelStartingGold(int budget, float startBudgetBonus) {
    return budget + truncToInt(static_cast<float>(budget) * startBudgetBonus);
}

base::WString levelDocumentPath(int mode, int episode, int level) {
    return levelFileStem(mode, episode, level) + u".xml";
}

base::WString routeCachePath(int mode, int episode, int level) {
    return levelFileStem(mode, episode, level) + u".cache";
}

base::WString levelMusicPath(int episode) {
    switch (episode) {
        case 1:
            return u"td/data/music/ingame2.ogg";
        case 2:
            return u"td/data/music/ingame3.ogg";
        default:
            return u"td/data/music/ingame.ogg";
    }
}

void TDLevel::clear() {
    mPoints.clear();
    mLinks.clear();
    // The lookups refer to the lists just emptied; rebuilding them from empty lists clears them
    // too, so no query meets a stale position.
    indexPoints();
    indexLinks();
    mSpots.clear();
    mWaves.clear();
    mWavesTimeout = 0.0f;
    mBudget = 0;
    mPicturePath.clear();
}

QVResultEnum TDLevel::load(const base::WString& path, const TDUnitDB* db) {
    clear();
    const std::string xml = file::ReadFileToString(path);
    if (xml.empty()) {
        QV_LOG(u"level %s cannot be read\n", path);
        return QV_FAIL;
    }
    if (loadFromText(xml, db) != QV_OK) {
        QV_LOG(u"level %s is not loaded\n", path);
        return QV_FAIL;
    }
    return QV_OK;
}

QVResultEnum TDLevel::loadFromText(const std::string& xml, const TDUnitDB* db) {
    clear();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        QV_LOG(u"level document does not parse: %s\n", doc.ErrorStr());
        return QV_FAIL;
    }
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    const char* parts[] = {"li", "waves", "spots", "budget", "points", "links"};
    for (const char* part : parts) {
        // A null map is tested first, so a document without "map" fails in the first pass and is
        // logged under that name; after the loop the FirstChildElement calls below cannot return
        // null.
        if (map == nullptr || map->FirstChildElement(part) == nullptr) {
            QV_LOG(u"level document has no \"%s\" element\n", map != nullptr ? part : "map");
            return QV_FAIL;
        }
    }
    mBudget = parseBudget(map->FirstChildElement("budget")->GetText());
    loadPoints(map->FirstChildElement("points"));
    loadLinks(map->FirstChildElement("links"));
    loadSpots(map->FirstChildElement("spots"));
    if (loadWaves(map->FirstChildElement("waves")) != QV_OK) {
        clear();
        return QV_FAIL;
    }
    // GetText gives null for an element without text, which must not reach std::string.
    const char* li = map->FirstChildElement("li")->GetText();
    mPicturePath = cutLevelPicturePath(li != nullptr ? li : "");
    if (validate(db) != QV_OK) {
        clear();
        return QV_FAIL;
    }
    return QV_OK;
}

void TDLevel::loadPoints(const tinyxml2::XMLElement* points) {
    mPoints.clear();
    // Each point is a heap object of its own, so pointers handed out by the queries stay good
    // while the list grows, until the points are read again or cleared.
    forEachChild(points, [this](const tinyxml2::XMLElement* e) { mPoints.push_back(std::make_unique<TDPoint>(e)); });
    indexPoints();
}

void TDLevel::loadLinks(const tinyxml2::XMLElement* links) {
    mLinks.clear();
    forEachChild(links, [this](const tinyxml2::XMLElement* e) { mLinks.push_back(std::make_unique<TDLink>(e)); });
    indexLinks();
}

void TDLevel::indexPoints() {
    mPointById.clear();
    for (size_t i = 0; i < mPoints.size(); ++i) {
        // try_emplace keeps the first position, so a repeated id goes on naming the first point.
        mPointById.try_emplace(mPoints[i]->id, i);
    }
}

void TDLevel::indexLinks() {
    mLinkEnds.clear();
    mLinkByEnds.clear();
    for (size_t i = 0; i < mLinks.size(); ++i) {
        const TDLink& link = *mLinks[i];
        mLinkEnds[link.sid].push_back(link.eid);
        // A link from a point to itself is entered once, or its far end would be listed twice.
        if (link.eid != link.sid) {
            mLinkEnds[link.eid].push_back(link.sid);
        }
        // The smaller id goes first, so a link from 7 to 3 is stored under (3, 7) and found from
        // either side; of parallel links the first stays.
        mLinkByEnds.try_emplace(std::minmax(link.sid, link.eid), i);
    }
}

TDPoint* TDLevel::findPoint(int id) const {
    const auto it = mPointById.find(id);
    return it != mPointById.end() ? mPoints[it->second].get() : nullptr;
}

void TDLevel::loadSpots(const tinyxml2::XMLElement* spots) {
    mSpots.clear();
    forEachListed(spots, "spot",
                  [this](const tinyxml2::XMLElement* e) { mSpots.push_back(std::make_unique<TDBuildSpot>(e)); });
}

// The timeout of the list is rounded down and added to each wave's own: 2.5 and 10 give 12, while
// -0.5 takes one second off. Waves without entries are dropped here and take no position, so the
// number in a wave's link counts only waves that have entries.
QVResultEnum TDLevel::loadWaves(const tinyxml2::XMLElement* waves) {
    mWaves.clear();
    if (!isPlayableTimeout(waves)) {
        QV_LOG(u"level: the waves' timeout \"%s\" is not a number of seconds up to an hour\n",
               waves->Attribute("timeout"));
        return QV_FAIL;
    }
    mWavesTimeout = readFloat(waves, "timeout");
    const int offset = truncToInt(std::floor(mWavesTimeout));
    QVResultEnum result = QV_OK;
    forEachListed(waves, "wave", [&](const tinyxml2::XMLElement* e) {
        if (!isPlayableTimeout(e)) {
            QV_LOG(u"level: wave %d has the timeout \"%s\", not a number of seconds up to an hour\n",
                   static_cast<int>(mWaves.size()), e->Attribute("timeout"));
            result = QV_FAIL;
            return;
        }
        auto wave = std::make_unique<TDWaveProto>();
        wave->loadFromXML(e);
        if (wave->entries.empty()) {
            return;
        }
        wave->timeout += offset;
        // Both parts may pass on their own and still add up to too much: 3000 and 1000 give 4000.
        if (std::abs(wave->timeout) > kLongestTimeout) {
            QV_LOG(u"level: wave %d starts %d seconds after the last one, more than an hour\n",
                   static_cast<int>(mWaves.size()), wave->timeout);
            result = QV_FAIL;
            return;
        }
        mWaves.push_back(std::move(wave));
    });
    return result;
}

// A link names the wave it starts with by its position before validation left waves out; it must name
// one that is kept and starts on its own, or the linked wave would never start (or the level would be
// over before anything was played).
QVResultEnum TDLevel::linkWaves(const std::vector<int>& keptIndex) {
    if (std::none_of(mWaves.begin(), mWaves.end(), [](const auto& wave) { return wave->linked == -1; })) {
        QV_LOG(u"level: every wave is linked to another; none starts on its own\n");
        return QV_FAIL;
    }
    for (size_t i = 0; i < mWaves.size(); ++i) {
        TDWaveProto& wave = *mWaves[i];
        const int named = wave.linked;
        if (named == -1) {
            continue;
        }
        const bool kept = named >= 0 && static_cast<size_t>(named) < keptIndex.size() && keptIndex[named] != -1;
        if (!kept) {
            QV_LOG(u"level: wave %d is linked to wave %d, which does not exist\n", static_cast<int>(i), named);
            return QV_FAIL;
        }
        // With waves 0 and 2 kept out of three, keptIndex is {0, -1, 1}, so a link to 2 becomes a
        // link to 1.
        wave.linked = keptIndex[static_cast<size_t>(named)];
        // It does not matter whether the named wave was renumbered already: a link stays different
        // from -1 and a missing one stays -1. A wave linked to itself is refused here too.
        if (mWaves[static_cast<size_t>(wave.linked)]->linked != -1) {
            QV_LOG(u"level: wave %d is linked to wave %d, which is linked itself; it would never start\n",
                   static_cast<int>(i), named);
            return QV_FAIL;
        }
    }
    return QV_OK;
}

// Level files are hand-made: what the game cannot play is refused here, with a log line, so that nothing
// later meets an unknown id, a wave without a route or a level without a goal.
QVResultEnum TDLevel::validate(const TDUnitDB* db) {
    std::set<int> ids;
    for (const auto& point : mPoints) {
        if (!ids.insert(point->id).second) {
            QV_LOG(u"level: point id %d is used twice; links and waves find the first\n", point->id);
        }
    }
    for (size_t i = 0; i < mLinks.size(); ++i) {
        if (findPoint(mLinks[i]->sid) == nullptr || findPoint(mLinks[i]->eid) == nullptr) {
            QV_LOG(u"level: link %d joins point %d and point %d, which do not both exist; it is never walked\n",
                   static_cast<int>(i), mLinks[i]->sid, mLinks[i]->eid);
        }
    }
    for (size_t i = 0; i < mSpots.size(); ++i) {
        TDBuildSpot& spot = *mSpots[i];
        if (spot.type < 0 || spot.type > 2) {
            QV_LOG(u"level: spot %d has type %d; type 0 is used\n", static_cast<int>(i), spot.type);
            spot.type = 0;
        }
        // Tower id 0 stands for an empty spot, so it is not looked up; without a registry the id
        // is kept unchecked.
        if (spot.towerId != 0 && db != nullptr && db->findTower(spot.towerId) == nullptr) {
            QV_LOG(u"level: spot %d pre-builds tower %d that no tower record has; it stays empty\n",
                   static_cast<int>(i), spot.towerId);
            spot.towerId = 0;
        }
    }
    const TDPoint* goal = findLastGoalPoint();
    if (goal == nullptr) {
        QV_LOG(u"level: no point is marked as goal\n");
        return QV_FAIL;
    }
    const TDPoint* firstSpawn = findSpawnPoint();
    // findPath builds its extractor anew on each call, so the answer is kept per spawn point and
    // waves that share one cost a single search.
    std::map<int, bool> reachable;  // by spawn point id
    std::vector<std::unique_ptr<TDWaveProto>> kept;
    std::vector<int> keptIndex(mWaves.size(), -1);  // by position before validation
    for (size_t original = 0; original < mWaves.size(); ++original) {
        auto& wave = mWaves[original];
        const int index = static_cast<int>(kept.size());
        // -1 stands for the first spawn point; when there is none it stays -1 and the lookup below
        // decides.
        if (wave->spawn == -1 && firstSpawn != nullptr) {
            wave->spawn = firstSpawn->id;
        }
        const TDPoint* spawn = findPoint(wave->spawn);
        if (spawn == nullptr) {
            QV_LOG(u"level: wave %d spawns at point %d, which does not exist; the wave is left out\n", index,
                   wave->spawn);
            continue;
        }
        auto known = reachable.find(spawn->id);
        if (known == reachable.end()) {
            // The route is also empty when the spawn point is the goal itself, so such a wave is
            // left out.
            known = reachable.emplace(spawn->id, !findPath(*spawn, *goal).empty()).first;
        }
        if (!known->second) {
            QV_LOG(u"level: no route leads from point %d to the goal; wave %d is left out\n", wave->spawn, index);
            continue;
        }
        std::erase_if(wave->entries, [&](const std::unique_ptr<TDWaveEntry>& entry) {
            if (db == nullptr || db->find(entry->unitId) != nullptr) {
                return false;
            }
            QV_LOG(u"level: wave %d names unit %d that no record has; the entry is left out\n", index, entry->unitId);
            return true;
        });
        // Removing unknown units may empty a wave; it is then dropped and its keptIndex entry
        // stays -1, which makes linkWaves refuse a link to it.
        if (!wave->entries.empty()) {
            keptIndex[original] = index;
            kept.push_back(std::move(wave));
        }
    }
    // The moves above left null pointers in mWaves, so it must be replaced before anything walks
    // it again.
    mWaves = std::move(kept);
    if (mWaves.empty()) {
        QV_LOG(u"level: no wave can be played\n");
        return QV_FAIL;
    }
    return linkWaves(keptIndex);
}

TDPoint* TDLevel::findGoalPoint() const {
    for (const auto& point : mPoints) {
        if (point->isGoal()) {
            return point.get();
        }
    }
    return nullptr;
}

TDPoint* TDLevel::findLastGoalPoint() const {
    TDPoint* goal = nullptr;
    for (const auto& point : mPoints) {
        if (point->isGoal()) {
            goal = point.get();
        }
    }
    return goal;
}

TDPoint* TDLevel::findSpawnPoint() const {
    for (const auto& point : mPoints) {
        if (point->isSpawn()) {
            return point.get();
        }
    }
    return nullptr;
}

std::vector<TDPoint*> TDLevel::spawnPoints() const {
    std::vector<TDPoint*> spawns;
    for (const auto& point : mPoints) {
        if (point->isSpawn()) {
            spawns.push_back(point.get());
        }
    }
    return spawns;
}

std::vector<TDPoint*> TDLevel::neighbours(const TDPoint& point) const {
    std::vector<TDPoint*> result;
    const auto ends = mLinkEnds.find(point.id);
    if (ends == mLinkEnds.end()) {
        return result;
    }
    for (int other : ends->second) {
        TDPoint* found = findPoint(other);
        const bool listed = std::any_of(result.begin(), result.end(), [&](const TDPoint* p) { return p->id == other; });
        if (found != nullptr && !listed) {
            result.push_back(found);
        }
    }
    return result;
}

float TDLevel::linkDistance(const TDPoint& a, const TDPoint& b) const {
    return findLink(a, b) != nullptr ? pointDistance(a, b) : -1.0f;
}

const TDLink* TDLevel::findLink(const TDPoint& a, const TDPoint& b) const {
    const auto it = mLinkByEnds.find(std::minmax(a.id, b.id));
    return it != mLinkByEnds.end() ? mLinks[it->second].get() : nullptr;
}

// Compares addresses, so the link has to be one owned by this level; a copy with equal fields
// gives -1.
int TDLevel::linkIndex(const TDLink* link) const {
    for (size_t i = 0; i < mLinks.size(); ++i) {
        if (mLinks[i].get() == link) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<TDCurve> TDLevel::linkCurve(const TDLink& link) const {
    const TDPoint* start = findPoint(link.sid);
    const TDPoint* end = findPoint(link.eid);
    if (start == nullptr || end == nullptr) {
        return std::nullopt;
    }
    // The anchor is the middle control point: the curve bends towards it but in general does not
    // pass through it.
    return TDCurve{math::Point2{start->x, start->y}, math::Point2{link.anchorX, link.anchorY},
                   math::Point2{end->x, end->y}};
}

float TDLevel::linkLength(const TDLink* link) const {
    const std::optional<TDCurve> curve = link != nullptr ? linkCurve(*link) : std::nullopt;
    if (!curve) {
        return 0.0f;
    }
    float length = 0.0f;
    math::Point2 previous = curve->point(0.0f);
    // Chords cut across the bends, so a curved link measures a little short; a straight one from
    // (0, 0) to (10, 0) with its anchor at (5, 0) gives ten chords of 1, that is 10.
    for (int i = 1; i <= 10; ++i) {
        const math::Point2 p = curve->point(static_cast<float>(i) / 10.0f);
        length += std::hypot(p.x - previous.x, p.y - previous.y);
        previous = p;
    }
    return length;
}

std::vector<int> TDLevel::findPath(const TDPoint& start, const TDPoint& goal) const {
    MapExtractor extractor;
    extractor.extract(*this);
    return findDijkstraRoute(extractor, *this, start.id, goal.id);
}
