/*
 * Works out which lanes the enemy waves use and puts their samples in a path cache. buildRoutes
 * empties the cache, tries the cache file, then runs computeRoutes whatever the result. That walks
 * from the starting points to the last goal point and turns each wave entry's height into a lane.
 * ensureSamples does the storing, and because it asks the cache first, lanes from the file are
 * kept.
 */
#include "td/data/TDRoutes.h"

#include "Core/Base/Log.h"
#include "td/data/TDBezier.h"
#include "td/data/TDLevel.h"
#include "td/data/TDRouteCacheFile.h"
#include "td/data/TDXml.h"

#include <algorithm>

namespace {

// The points routes start from: the marked spawn points in point order, then any other point a wave
// spawns at (so that such a wave still has its samples).
std::vector<const TDPoint*> routeStarts(const TDLevel& level) {
    std::vector<const TDPoint*> starts;
    for (const TDPoint* spawn : level.spawnPoints()) {
        starts.push_back(spawn);
    }
    for (const auto& wave : level.waves()) {
        const TDPoint* point = level.findPoint(wave->spawn);
        if (point != nullptr && std::find(starts.begin(), starts.end(), point) == starts.end()) {
            starts.push_back(point);
        }
    }
    return starts;
}

}  // namespace

// For example, y = -97.5 gives (97.5 - 65) / 65 * 20 = 10.
int laneFromY(float y) {
    return truncToInt((-y - 65.0f) / 65.0f * 20.0f);
}

const TDSampleList* ensureSamples(const TDLevel& level, TDPathCache& cache, const TDLink& link, int lane) {
    if (const TDSampleList* samples = cache.getSamples(&link, lane)) {
        return samples;
    }
    const std::optional<TDCurve> curve = level.linkCurve(link);
    if (!curve) {
        return nullptr;
    }
    TDSampleList samples;
    sampleCurve(*curve, static_cast<float>(lane), kSamplesPerLink, samples);
    cache.setSamples(&link, lane, std::move(samples));
    // The local list was moved into the cache, so the pointer handed out has to be the cache's
    // own.
    return cache.getSamples(&link, lane);
}

void computeRoutes(const TDLevel& level, TDPathCache& cache) {
    const TDPoint* goal = level.findLastGoalPoint();
    if (goal == nullptr) {
        return;
    }
    for (const TDPoint* start : routeStarts(level)) {
        const std::vector<int> route = level.findPath(*start, *goal);
        if (route.empty()) {
            QV_LOG(u"routes: no route from point %d to the goal %d\n", start->id, goal->id);
            continue;
        }
        std::vector<const TDLink*> links;
        // A route of n points has n - 1 links; one of a single point has none and samples nothing.
        for (size_t i = 0; i + 1 < route.size(); ++i) {
            links.push_back(level.findLink(*level.findPoint(route[i]), *level.findPoint(route[i + 1])));
        }
        for (const auto& wave : level.waves()) {
            if (wave->spawn != start->id) {
                continue;
            }
            for (const auto& entry : wave->entries) {
                const int lane = laneFromY(entry->y);
                for (const TDLink* link : links) {
                    ensureSamples(level, cache, *link, lane);
                }
            }
        }
    }
}

QVResultEnum buildRoutes(const TDLevel& level, TDPathCache& cache, const base::WString& cachePath) {
    cache.clear();
    const QVResultEnum fromFile = loadRouteCache(cachePath, level, cache);
    if (fromFile != QV_OK) {
        cache.clear();
    }
    // Needed after a good file too, since the file may lack a lane that a wave uses.
    computeRoutes(level, cache);
    return fromFile;
}
