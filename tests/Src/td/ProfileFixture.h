#pragma once

#include "Core/Base/Encoding.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "support/TempDir.h"
#include "td/PlayerProfile.h"
#include "td/TDMapContext.h"

#include <tinyxml2.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

// The level controller as the profile record and the unlock tables see it.
class FakeMap : public TDMapContext {
public:
    int mode = 0;
    int episode = 0;
    int level = 0;
    std::map<int, int> levelCounts;          // episode -> normal levels
    std::map<int, int> hardcoreLevelCounts;  // episode -> hardcore levels
    std::set<int> unlockedEpisodes;
    std::vector<std::pair<int, int>> upgrades;  // id, number of steps, in file order
    PlayerProfile* profile = nullptr;
    std::function<void()> selected;  // what the level controller does when another profile becomes current

    int getMode() const override { return mode; }
    int getEpisode() const override { return episode; }
    int getLevel() const override { return level; }
    int getEpisodeCount() const override { return static_cast<int>(levelCounts.size()); }
    int getLevelCount(int e) const override { return Count(levelCounts, e); }
    int getHardcoreLevelCount(int e) const override { return Count(hardcoreLevelCounts, e); }
    bool isEpisodeUnlocked(int e) const override { return unlockedEpisodes.count(e) != 0; }
    std::vector<int> getUpgradeIds() const override {
        std::vector<int> ids;
        for (const auto& [id, steps] : upgrades) {
            ids.push_back(id);
        }
        return ids;
    }
    int getUpgradeStepCount(int id) const override {
        for (const auto& [known, steps] : upgrades) {
            if (known == id) {
                return steps;
            }
        }
        return -1;
    }
    PlayerProfile* getProfile() override { return profile; }
    void onProfileSelected() override {
        if (selected) {
            selected();
        }
    }

private:
    static int Count(const std::map<int, int>& counts, int e) {
        const auto found = counts.find(e);
        return found != counts.end() ? found->second : -1;
    }
};

// A profiles file in a temporary user-data folder, loaded.
struct ProfilesFolder {
    TempDir dir;
    file::UserDataFileContainer folder;
    file::Profiles profiles{&folder};

    ProfilesFolder() {
        folder.SetRootPath(base::ToWideString(dir.Path().string() + "/"));
        profiles.Load();
    }

    std::filesystem::path File() const { return dir.Path() / "profiles.xml"; }
    // Whether the action wrote the file.
    bool Saves(const std::function<void()>& action) const {
        std::filesystem::remove(File());
        action();
        return std::filesystem::exists(File());
    }
};

}  // namespace test
