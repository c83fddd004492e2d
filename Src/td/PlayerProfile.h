#pragma once

#include "Core/Base/WideString.h"
#include "td/data/TDLevelResult.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace file {
class Profiles;
}
namespace tinyxml2 {
class XMLElement;
}
class TDMapContext;

// The game's view of the current profile of the profiles file: level results, gems, volumes, window and
// game mode, tutorial state, owned build spots and bought upgrades. Absent parts read as their defaults and
// are created on demand; every change is saved at once.
class PlayerProfile {
public:
    static constexpr int kVersion = 4;
    // The gem total of a profile that has none yet.
    static constexpr int kStartingGems = 0;

    // Binds to the current profile of the profiles file (the process-wide one unless given).
    explicit PlayerProfile(TDMapContext* map, file::Profiles* profiles = nullptr);

    void ensureStructure();

    // The record of that level, appended when missing (not saved).
    tinyxml2::XMLElement* findLevelRecord(int episode, int level, int mode);
    TDLevelResult getLevelResult(int episode, int level, int mode);
    // Keeps the better stars and high score; the other values are the latest.
    void saveLevelResult(int episode, int level, int mode, const TDLevelResult& result);
    int getLastEpisode() const;
    // The first level of the episode without stars, else the last one.
    int firstUnplayedLevel(int episode, int mode);
    bool isLevelOpen(int episode, int level, int mode);
    // The highest unlocked episode and its highest level with stars in the current mode; (0, 0) for none.
    void getBestProgress(int& episode, int& level) const;
    // Over every record when episode is -1.
    int countStars(int episode) const;

    int getGems();
    void setGems(int gems);
    void addGems(int gems);

    int getEpisodeVisited(int episode, int mode) const;
    void setEpisodeVisited(int episode, int mode, int value);
    bool isEventSeen(int event) const;
    void setEventSeen(int event);

    // 0..1; a stored value outside is corrected in the document (logged).
    float getSoundVolume();
    float getMusicVolume();
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);

    int getMode();
    void setMode(int mode);
    bool isFullscreen();
    void setFullscreen(bool fullscreen);

    bool isTutorialAvailable() const;
    void setTutorialAvailable(bool available);
    int getTutorialStepState(int id);
    void setTutorialStepState(int id, int state);
    // The name is UTF-8.
    int getTutorialParam(const std::string& name);
    void setTutorialParam(const std::string& name, int value);

    // Ownership in hardcore mode and in the other modes is kept apart.
    void addOwnedSpot(const base::WString& name, int episode, int level);
    bool isSpotOwned(const base::WString& name, int episode, int level) const;

    // The index of the last bought step, -1 when none (always -1 in hardcore mode). A stored index beyond
    // the upgrade's steps reads as its last step (logged).
    int getUpgradeLevel(int id);
    void setUpgradeLevel(int id, int level);
    // Changes whenever a bought step may have changed (a purchase, another profile): caches of the bought
    // steps compare it.
    int upgradesRevision() const { return mUpgradesRevision; }

    void save();

    // The names of the file's profiles from the second on, and the current name; both empty while the file
    // holds exactly one profile.
    void reloadNames();
    const std::vector<base::WString>& getNames() const { return mNames; }
    const base::WString& getCurrentName() const { return mCurrentName; }
    // Every name of the file, the first profile's too.
    std::vector<base::WString> getFileNames() const;

    void createProfile(const base::WString& name);
    void selectProfile(const base::WString& name);
    void renameCurrentProfile(const base::WString& name);
    void deleteCurrentProfile();

private:
    void bindCurrent();
    // What follows a change of the current profile: rebind, save, forget the caches, tell the level
    // controller, reload the names.
    void takeCurrentProfile();

    tinyxml2::XMLElement* findChild(const char* name) const;
    tinyxml2::XMLElement* child(const char* name);
    // The child element; a missing one is appended with the attribute set to the default.
    template <class T>
    tinyxml2::XMLElement* childWithDefault(const char* name, const char* attribute, T value);
    float readVolume(const char* name);
    void writeGems(int gems);
    // Created offering the tutorial when missing.
    tinyxml2::XMLElement* tutorial();
    // Created with state 0 or value 0 when missing.
    tinyxml2::XMLElement* tutorialStep(int id, bool& created);
    tinyxml2::XMLElement* tutorialParam(const std::string& name, bool& created);
    // Created with every upgrade of the list unbought (saved) when missing.
    tinyxml2::XMLElement* upgradeList();
    int checkedUpgradeLevel(int id, int stored) const;

    TDMapContext* mMap;
    file::Profiles* mProfiles;
    tinyxml2::XMLElement* mElement = nullptr;
    std::map<int, int> mUpgradeCache;
    int mUpgradesRevision = 0;
    std::optional<int> mModeCache;
    std::vector<base::WString> mNames;
    base::WString mCurrentName;
};
