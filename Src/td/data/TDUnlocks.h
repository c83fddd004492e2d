#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class TDMapContext;

// Which items (unit record ids) the player may use at a point of the campaign and which ones a level
// introduces, from "td/unlocks.csv": lines "episode;level;id,id,...", in campaign order, where the id -1
// stands for every item.
class TDUnlocks {
public:
    explicit TDUnlocks(TDMapContext* map);

    // At the player's best progress (the upgrade shop).
    bool isUnlockedByProgress(int id) const;
    // In the running level; everything in hardcore mode.
    bool isUnlockedInLevel(int id) const;
    // The ids the current level introduces.
    std::vector<int> getNewUnlocks() const;

private:
    using Key = std::pair<int, int>;  // episode, level

    void readLine(const std::string& text, int number, std::vector<int>& cumulative);
    bool isUnlockedAt(int episode, int level, int id) const;

    TDMapContext* mMap;
    // Every id of a line and of all lines before it.
    std::map<Key, std::vector<int>> mCumulative;
    // The ids of the line alone.
    std::map<Key, std::vector<int>> mPerLine;
};
