/*
 * Builds a paused-in-time level for simulation tests: a map on the sample data whose unit records
 * are swapped for the small XML set below, so that a test knows each number it relies on. Tests
 * ask for spots, towers and enemies by position, then advance the simulation themselves, either
 * through the map or with the step helper for towers and bullets. Towers and enemies belong to the
 * map, while the spots and wave entries they refer to belong to the fixture. That split dictates
 * the member order and the explicit teardown: the map has to go first.
 */
#pragma once

#include "Core/Math/Random.h"
#include "ProfileFixture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDBuildSpot.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDWaveProto.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>

namespace test {

// A level controller on the sample data with a registry of hand-made records, for placing towers and
// enemies exactly where a test needs them. The profiles file lives in a temporary folder.
class SimulationFixture : public ::testing::Test {
protected:
    // Records the tests build from: towers 9100.., ammunition 9200.., units 9300.., spells 9400...
    static constexpr const char* kRecords = R"(<data>
      <units>
        <unit id="9300" health="100" speed="40" strength="2" cost="10" fps="12"/>
        <unit id="9301" health="100" speed="40" strength="1" cost="10" air="1" fps="12"/>
        <unit id="9302" health="100" speed="40" cost="10" ice="1" fps="12"/>
        <unit id="9303" health="100" speed="40" cost="10" poisonImmun="1" fps="12"/>
        <unit id="9304" health="100" speed="40" cost="10" fire_dmg_only="1" fps="12"/>
        <unit id="9305" health="100" speed="40" cost="10" blocktower="1" debufftower="1" r="100" fps="12"/>
      </units>
      <towers>
        <unit id="9100" strength="10" cooldown="1" r="400" speed="300" ammoid="9200" cost="70" aimed="1"
              air="1" fps="12" tierUpdates="2" tierCost="20">
          <unit parent="9100" id="9101" levelid="1" strength="15" cooldown="1" r="400" speed="300" ammoid="9200"
                cost="50" aimed="1" air="1" fps="12"/>
        </unit>
        <unit id="9110" strength="10" cooldown="1" r="400" speed="300" ammoid="9210" cost="90" fps="12"/>
        <unit id="9120" strength="10" cooldown="1" r="400" speed="-1" ammoid="9200" cost="50" dot="1" fps="12"/>
        <unit id="9121" strength="10" cooldown="1" r="400" speed="-1" ammoid="9200" cost="50" stun="1" fps="12"/>
        <unit id="9122" strength="10" cooldown="1" r="400" speed="-1" ammoid="9200" cost="50" hold="1" fps="12"/>
        <unit id="9123" strength="10" cooldown="1" r="400" speed="-1" ammoid="2001" cost="50" dot="1" fps="12"/>
        <unit id="9124" strength="10" cooldown="1" r="400" speed="-1" ammoid="9210" cost="50" splash="1" fps="12"/>
        <unit id="9125" strength="10" cooldown="1" r="400" speed="-1" ammoid="9200" cost="50" teleportEnemy="1"
              fps="12"/>
        <unit id="9126" strength="10" cooldown="1" r="400" speed="-1" ammoid="2002" cost="50" dot="1" fps="12"/>
        <unit id="9127" strength="10" cooldown="1" r="400" speed="-1" ammoid="2003" cost="50" dot="1" fps="12"/>
        <unit id="9128" strength="10" cooldown="1" r="400" speed="-1" ammoid="2000" cost="50" dot="1" fps="12"/>
        <unit id="9129" strength="10" cooldown="1" r="400" speed="-1" ammoid="2004" cost="50" dot="1" fps="12"/>
        <unit id="9130" strength="-1" cooldown="2" r="300" goldIncome="8" cost="100" fps="10"/>
        <unit id="9140" strength="10" cooldown="1" r="400" speed="200" ammoid="2003" cost="50" aimed="1" fps="12"/>
        <unit id="9150" strength="-1" cooldown="1" r="400" speed="20" boostTower="1" cost="50" fps="12"/>
        <unit id="9160" strength="-1" cooldown="2" r="200" goldIncome="4" cost="50" fps="12">
          <unit parent="9160" id="9161" levelid="1" strength="-1" cooldown="1.6" r="300" goldIncome="6" cost="50"
                fps="12"/>
        </unit>
      </towers>
      <ammo>
        <unit id="9200" r="0"/>
        <unit id="9210" r="100"/>
        <unit id="2000" r="60"/>
        <unit id="2001" r="60"/>
        <unit id="2002" r="60"/>
        <unit id="2003" r="80"/>
        <unit id="2004" r="60"/>
        <unit id="9400" strength="30" speed="3" r="200" splash="1" onAmmo="meteor"/>
        <unit id="9401" strength="5" speed="0" r="200" splash="1" onAmmo="frost"/>
        <unit id="9402" strength="8" speed="2" r="200" stun="1"/>
      </ammo>
    </data>)";

    // The members are built before this body runs, so the current directory is already the sample
    // folder and the profiles exist when the map is made.
    SimulationFixture() {
        // Restarting the global random counter makes a test's draws the same whichever tests ran
        // before it in the process.
        math::SetRandomCounter(0);
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(doc.Parse(kRecords), tinyxml2::XML_SUCCESS);
        // Replaces the unit database held by the map, so lookups by id now see the records above.
        // The XML document is a local that ends with the constructor, while the database lives on
        // in the map.
        mMap->mUnitDb = std::make_unique<TDUnitDB>(doc.RootElement());
        mMap->mMode = 1;  // normal: enemies have their sheet health
        // Set by hand because no level is loaded here. It matters to tests that call the map's own
        // update: with the state at kPaused, for example, ambient effects stand still.
        mMap->mScreenState = TDMap::kPlaying;
        mMap->mSpeed = 1.0f;
        mMap->mLastDt = kStep;
    }

    // One frame at 30 frames per second; thirty steps make one second of game time at speed 1.
    static constexpr float kStep = 1.0f / 30.0f;

    TDMap& map() { return *mMap; }
    TDPlayerStats& purse() { return *mMap->mPurse; }
    // The id has to be one of those in kRecords, because the result is dereferenced to give a
    // reference. The failure message prints the id that was asked for.
    const TDUnitProto& record(int id) {
        const TDUnitProto* found = mMap->mUnitDb->find(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    // A build spot with the given factors, owned by the fixture.
    TDBuildSpot& spot(float x, float y, float radiusMult = 1.0f, float damageMult = 0.0f, float incomeMult = 1.0f) {
        // The spot is read from XML text rather than filled in field by field, so the factors pass
        // through the same constructor a parsed element would. std::to_string writes six decimals:
        // a radius factor of 1.5 becomes "1.500000", and differences below a millionth are lost.
        const std::string xml = "<spot x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                                "\"><p name=\"radius_mult\" value=\"" + std::to_string(radiusMult) +
                                "\"/><p name=\"damage_mult\" value=\"" + std::to_string(damageMult) +
                                "\"/><p name=\"income_mult\" value=\"" + std::to_string(incomeMult) + "\"/></spot>";
        tinyxml2::XMLDocument doc;
        EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        // Each spot is a separate heap object, so the returned reference stays valid however many
        // spots are added later.
        mSpots.push_back(std::make_unique<TDBuildSpot>(doc.RootElement()));
        mSpots.back()->open = true;
        return *mSpots.back();
    }

    // A tower of that record standing at (x, y), appended to the map's towers.
    TDTower& tower(int id, float x, float y, TDBuildSpot* onSpot = nullptr) {
        // The record is applied first and the position and state are set after it, so the values
        // given here are the ones that stand when the tower joins the map.
        auto placed = std::make_unique<TDTower>(*mMap);
        placed->init(record(id));
        placed->setSpot(onSpot);
        // Both the logical and the drawn position are set, so they agree before the first update.
        placed->x = placed->drawX = x;
        placed->y = placed->drawY = y;
        placed->state = TDTower::kIdle;
        // The reference is taken before the move, since the pointer is null afterwards; the tower
        // itself stays at the same address.
        TDTower& result = *placed;
        mMap->mTowers.push_back(std::move(placed));
        return result;
    }

    // An enemy of that unit record standing at (x, y) on no route, appended to the wave manager's enemies.
    TDEnemy& enemy(int id, float x, float y) {
        // An enemy is built from a wave entry as well as a unit record, so a minimal entry is made
        // for it by hand.
        auto entry = std::make_unique<TDWaveEntry>();
        entry->unitId = id;
        entry->upgrade = 1;
        entry->state = 7;
        // The entry is stored before the enemy is built because the enemy's constructor receives a
        // reference to it. The fixture keeps it for as long as the map lives.
        mEntries.push_back(std::move(entry));
        auto placed = std::make_unique<TDEnemy>(*mMap, *mEntries.back(), record(id));
        placed->x = x;
        placed->y = y;
        TDEnemy& result = *placed;
        mMap->mWaves->enemies.push_back(std::move(placed));
        return result;
    }

    // Updates the towers and then the bullets, as a frame of the level does.
    void stepTowersAndBullets(float dt = kStep) {
        // Towers come first, so a bullet that a tower adds to the map's bullets during this step
        // gets its first update in the same step. Enemies are not updated here and the wave
        // manager does not run.
        for (const auto& t : mMap->mTowers) {
            t->update(dt);
        }
        mMap->mBullets->update(dt);
    }

    // Declared first so that relative data paths work while the later members are built, and
    // destroyed last so that they still work while those are torn down.
    ScopedCurrentDirectory mDataRoot{QV_SAMPLE};
    // Declared before the map, which is given a pointer to these profiles and must not outlive
    // them.
    ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
    // Entries are added and none removed, so back() is the one belonging to the enemy being built.
    std::deque<std::unique_ptr<TDWaveEntry>> mEntries;
    std::deque<std::unique_ptr<TDBuildSpot>> mSpots;

public:
    // Members are destroyed in reverse order of declaration, which would free the spots and
    // entries before the map. The explicit reset turns that order round.
    ~SimulationFixture() override {
        // Enemies and towers go before the entries and spots they point at.
        mMap.reset();
    }
};

}  // namespace test
