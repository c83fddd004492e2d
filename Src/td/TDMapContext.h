#pragma once

#include <vector>

class PlayerProfile;

// What the unlock tables and the profile record ask of the level controller that owns them. The level
// controller implements it; tests fill it in.
class TDMapContext {
public:
    static constexpr int kHardcoreMode = 3;

    virtual ~TDMapContext() = default;

    // The mode of the level being chosen or played; 3 is hardcore, every other value normal.
    virtual int getMode() const = 0;
    virtual int getEpisode() const = 0;
    virtual int getLevel() const = 0;

    // The episode table: rows, and the level counts of an episode (-1 for an episode without a row).
    virtual int getEpisodeCount() const = 0;
    virtual int getLevelCount(int episode) const = 0;
    virtual int getHardcoreLevelCount(int episode) const = 0;
    virtual bool isEpisodeUnlocked(int episode) const = 0;

    // The upgrade list: the ids in file order, and the number of priced steps of one (-1 for an unknown id).
    virtual std::vector<int> getUpgradeIds() const = 0;
    virtual int getUpgradeStepCount(int id) const = 0;

    virtual PlayerProfile* getProfile() = 0;
    // Another profile became current: the purse takes its gem total, the level controller its mode, the
    // tutorial reloads its state and the window mode follows its full-screen setting.
    virtual void onProfileSelected() = 0;
};
