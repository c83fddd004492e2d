#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"
#include "td/data/TDPathCache.h"

class TDLevel;
struct TDLink;

// Samples per link when a lane is sampled.
inline constexpr int kSamplesPerLink = 20;

// The sideways offset in pixels of a wave entry's "y": -65 is the centre line, 0 is -20, -130 is 20.
int laneFromY(float y);

// The samples of a link's lane, sampled and stored first when the cache lacks them; null only for a link
// whose ends name no points.
const TDSampleList* ensureSamples(const TDLevel& level, TDPathCache& cache, const TDLink& link, int lane);

// Samples every link of every spawn point's route to the goal for the lanes of that spawn's waves,
// keeping the samples the cache already holds.
void computeRoutes(const TDLevel& level, TDPathCache& cache);

// Empties the cache and fills it from the level's route cache file when that file is valid for the level
// (any lane it lacks is sampled), otherwise by computing. QV_OK when the file served.
QVResultEnum buildRoutes(const TDLevel& level, TDPathCache& cache, const base::WString& cachePath);
