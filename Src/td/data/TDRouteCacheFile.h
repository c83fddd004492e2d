#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"

#include <string>
#include <string_view>

class TDLevel;
class TDPathCache;

// The binary route cache of a level: link records with their lanes' samples, all fields 32-bit
// little-endian, no header. Nothing in the game writes it; the route cache tool does.

// Fills the cache from the file's bytes after checking them against the level: every count must fit the
// bytes present, every link index name a link, every lane hold at least two finite samples starting at
// its link's start, and no byte may be left over. On failure the cache is untouched and the reason logged.
QVResultEnum readRouteCache(std::string_view bytes, const TDLevel& level, TDPathCache& cache);
// Reads the file at the path, relative to the data root and never from the pack. A missing file fails
// silently (the routes are then computed).
QVResultEnum loadRouteCache(const base::WString& path, const TDLevel& level, TDPathCache& cache);
// The file's bytes for a filled cache, with each lane's length.
std::string writeRouteCache(const TDLevel& level, const TDPathCache& cache);
