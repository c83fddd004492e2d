#pragma once

// The result of one level: what the result screen shows and the profile keeps.
struct TDLevelResult {
    int kills = 0;        // the kill score
    int combo = 0;        // the combo bonus
    int healthBonus = 0;  // the life bonus
    int stars = 0;
    int gems = 0;
    int high = 0;  // the best score
    int mode = 0;  // the game mode

    int getTotalScore() const { return kills + healthBonus; }
};
