#pragma once

#include <map>
#include <string_view>

// One row of the setup sheet: an episode's level counts and what opens it.
struct TDEpisodeInfo {
    int levelCount = 0;          // normal modes; 0 or less: the episode is not offered
    int hardcoreLevelCount = 0;
    int starsToUnlock = 0;       // total stars over all episodes
    int reserved = 0;            // read and kept
};

// Rows of exactly five integer fields "episode;normal;hardcore;stars;reserved" update the table (a later
// row of the same episode replaces the earlier one); other lines and episode -1 are ignored.
void readSetupSheet(std::string_view text, std::map<int, TDEpisodeInfo>& episodes);
// The same from "td/setup_sheet.csv"; a missing sheet leaves the table as it is.
void loadSetupSheet(std::map<int, TDEpisodeInfo>& episodes);
