#pragma once

#include "td/data/TDSheetRules.h"
#include "td/data/TDUnitProto.h"
#include "td/data/TDUpgrades.h"

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// Every unit, tower and ammunition record of the data sheets, in load order (units, towers, ammunition).
// Records stay valid until the next reload, which happens only at a level start.
class TDUnitDB {
public:
    // Builds the registry from a "data" element with loadAll.
    explicit TDUnitDB(const tinyxml2::XMLElement* data, TDGroupLookup groups = {});

    // Appends the records of the "units", "towers" and "ammo" children that pass their sheet's checks,
    // then reports in the log every reference that names no record. Call clear() first to refill.
    void loadAll(const tinyxml2::XMLElement* data);
    void clear();

    // The first record, or tier of a record, with that id; null when none has it.
    const TDUnitProto* find(int id) const;
    // The same search limited to the towers sheet's records.
    const TDUnitProto* findTower(int id) const;
    // The top-level records of the towers sheet: the tower types a build menu offers.
    std::span<const std::unique_ptr<TDUnitProto>> towers() const;
    const std::vector<std::unique_ptr<TDUnitProto>>& records() const { return mRecords; }

    // A copy of the record with the player's bought upgrades applied, owned by the caller; null (and a
    // log line) for an id no record has.
    std::unique_ptr<TDUnitProto> makeUpgradedProto(int id, const TDUpgrades& upgrades, const TDBoughtSteps& bought,
                                                   const TDUnlockTest& unlockedInLevel) const;

private:
    void appendSheet(const tinyxml2::XMLElement* sheet, TDSheetKind kind);
    void indexRecords();
    void checkReferences();

    TDGroupLookup mGroups;
    std::vector<std::unique_ptr<TDUnitProto>> mRecords;
    size_t mTowersBegin = 0;
    size_t mTowersEnd = 0;
    // The first record or tier with each id, over all sheets and over the towers sheet alone.
    std::unordered_map<int, const TDUnitProto*> mById;
    std::unordered_map<int, const TDUnitProto*> mTowerById;
};
