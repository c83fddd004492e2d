#pragma once

#include "Core/Base/Encoding.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "Core/Math/Random.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/data/TDPoint.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDUnitProto.h"
#include "td/data/TDWaveProto.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDWaveManager.h"
#include "td/sprites/TDResources.h"
#include "td/TDMap.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// A data root of its own (sheets and one level) and a profiles file in a temporary user folder, with a
// level controller started on level 1 of episode 1. The level's road runs straight from spawn point 1
// at (0, 300) through point 2 at (500, 300) to the goal, point 3 at (1000, 300).
class MapWorld {
public:
    static constexpr float kStep = 1.0f / 30.0f;

    struct Data {
        std::string units = "id;health;speed;strength;cost;fps\n1;30;100;2;10;10\n";
        std::string towers = "id;cost\n";
        std::string ammo = "id\n";
        // The children of the level's "waves" element.
        std::string waves = R"(<wave timeout="0" spawn="1"><u id="1" upgrade="1" x="0" y="-65"/></wave>)";
        std::string wavesTimeout = "0";
        std::string spots;
        // The permanent upgrades and what each level offers; none by default.
        std::string upgrades;
        std::string unlocks;
        int mode = 1;
        // More files of the data root by path (layouts, pictures, sheets).
        std::map<std::string, std::string> files;
    };

    explicit MapWorld(const Data& data) {
        math::SetRandomCounter(0);
        mRoot.Write("td/units_sheet.csv", data.units);
        mRoot.Write("td/towers_sheet.csv", data.towers);
        mRoot.Write("td/ammo_sheet.csv", data.ammo);
        mRoot.Write("td/setup_sheet.csv", "0;4;4;0;1\n");
        mRoot.Write("td/upgrades.xml", data.upgrades);
        mRoot.Write("td/unlocks.csv", data.unlocks);
        const std::string folder = data.mode == 3 ? "td/levels_hardcore/" : "td/levels_normal/";
        mRoot.Write(folder + "level_01_01.xml", level(data));
        for (const auto& [path, content] : data.files) {
            mRoot.Write(path, content);
        }
        mFolder.SetRootPath(base::ToWideString(mUser.Path().string() + "/"));
        mProfiles.Load();
        map = std::make_unique<TDMap>(&mProfiles);
        map->startLevel(0, 0, data.mode);
    }
    ~MapWorld() { map.reset(); }

    static std::string level(const Data& data) {
        return R"(<map><li>level_01/level.psd</li><budget>100</budget>
          <points>
            <point id="1" x="0" y="300"><p name="spawn" value="1"/></point>
            <point id="2" x="500" y="300"><p name="upper" value="1"/></point>
            <point id="3" x="1000" y="300"><p name="goal" value="1"/></point>
          </points>
          <links><link sid="1" eid="2" anchor_x="250" anchor_y="300"/><link sid="2" eid="3" anchor_x="750" anchor_y="300"/></links>
          <spots>)" +
               data.spots + R"(</spots><waves timeout=")" + data.wavesTimeout + "\">" + data.waves + "</waves></map>";
    }

    TDWaveManager& waves() { return *map->mWaves; }
    TDEnemy& enemy(size_t i) { return *map->mWaves->enemies.at(i); }
    size_t enemyCount() const { return map->mWaves->enemies.size(); }

    // Frames of kStep until the time has passed.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) {
            map->update(kStep);
        }
    }
    // Frames until the first enemy is on the map (at most ten seconds).
    TDEnemy& firstEnemy() {
        for (int i = 0; i < 300 && enemyCount() == 0; ++i) {
            map->update(kStep);
        }
        return enemy(0);
    }
    // A unit of that record (its tier upgrade - 1) on the first link of the road at x, as a wave spawns
    // it (off the road for another y, until it walks).
    TDEnemy& spawn(int unitId, float x = 100.0f, float y = 300.0f, TDWaveProto* wave = nullptr, int upgrade = 1) {
        TDWaveProto* owner = wave != nullptr ? wave : map->mWaves->waves.front().get();
        TDWaveEntry& entry = owner->appendEntry(unitId, upgrade, -65.0f, 7);
        TDEnemy* placed = map->spawnUnit(entry, *map->findPoint(1));
        placed->x = x;
        placed->y = y;
        // The road is straight: progress is the share of the lane's length.
        const TDPoint& start = *map->findPoint(1);
        const TDSampleList* lane = map->samplesOf(*map->findLink(start, *map->findPoint(2)), 0);
        placed->linkT = std::clamp(x / lane->back().x, 0.0f, 0.999f);
        return *placed;
    }

    // Gives every record of that sprite group n frames of the list.
    static void giveFrames(const std::string& psd, const std::string& list, int count) {
        TDFrameList frames;
        for (int i = 0; i < count; ++i) {
            auto frame = std::make_unique<TDFrameEntry>();
            frame->x = 40.0f;
            frame->y = 20.0f;
            frame->width = 20.0f;
            frame->height = 40.0f;
            frames.push_back(std::move(frame));
        }
        TDResources::instance()->getGroup(base::ToWideString("td/" + psd)).setFrames(list, std::move(frames));
    }

    std::unique_ptr<TDMap> map;
    file::Profiles& profiles() { return mProfiles; }

private:
    TempDir mRoot;
    TempDir mUser;
    ScopedCurrentDirectory mCwd{mRoot.Path()};
    file::UserDataFileContainer mFolder;
    file::Profiles mProfiles{&mFolder};
};

}  // namespace test
