/*
 * Owns the records built from the unit, tower and ammunition sheets and answers lookups by id.
 * Loading appends the rows that pass their checks, notes which stretch of the list came from the
 * towers sheet, builds two id maps and finally tests references between records. The maps hold
 * plain pointers to records owned by the list, so list and maps have to change together. Callers
 * who want a record with upgrades get a separate copy, which leaves the shared one as it was
 * loaded.
 */
#include "td/data/TDUnitDB.h"

#include "Core/Base/Log.h"
#include "td/data/TDSheetRules.h"
#include "td/data/TDXml.h"

// The group lookup must be stored before loadAll runs, since reading each row uses it.
TDUnitDB::TDUnitDB(const tinyxml2::XMLElement* data, TDGroupLookup groups) : mGroups(std::move(groups)) {
    loadAll(data);
}

void TDUnitDB::appendSheet(const tinyxml2::XMLElement* sheet, TDSheetKind kind) {
    if (sheet == nullptr) {
        return;
    }
    const char* label = sheetLabel(*sheet);
    forEachChild(sheet, [&](const tinyxml2::XMLElement* row) {
        auto record = std::make_unique<TDUnitProto>();
        record->loadFromXML(row, true, mGroups);
        if (!checkSheetRecord(*row, *record, kind, label)) {
            if (!record->tiers.empty()) {
                QV_LOG(u"data sheet %s: the tiers of record %d are refused with it\n", label, record->id);
            }
            return;
        }
        // The tiers were read from the row's children, in order.
        std::vector<std::unique_ptr<TDUnitProto>> tiers;
        // Tiers and child rows are walked in step: the first tier belongs to the first child, and
        // so on. The row therefore advances even when a tier is refused. With three children and
        // the second refused, the first and third tiers are kept in that order.
        const tinyxml2::XMLElement* tierRow = row->FirstChildElement();
        for (auto& tier : record->tiers) {
            if (checkSheetRecord(*tierRow, *tier, kind, label)) {
                tiers.push_back(std::move(tier));
            }
            tierRow = tierRow->NextSiblingElement();
        }
        // Replaces the old list, where the tiers that were moved out left null pointers.
        record->tiers = std::move(tiers);
        mRecords.push_back(std::move(record));
    });
}

void TDUnitDB::loadAll(const tinyxml2::XMLElement* data) {
    if (data == nullptr) {
        return;
    }
    appendSheet(data->FirstChildElement("units"), TDSheetKind::kUnits);
    // The two marks bound a half-open range, so the towers sheet must be appended between them
    // with nothing else added.
    mTowersBegin = mRecords.size();
    appendSheet(data->FirstChildElement("towers"), TDSheetKind::kTowers);
    mTowersEnd = mRecords.size();
    appendSheet(data->FirstChildElement("ammo"), TDSheetKind::kAmmo);
    // The index has to exist before the references are checked, because that check uses find.
    indexRecords();
    checkReferences();
}

void TDUnitDB::clear() {
    // The maps go first, as they point into the records.
    mById.clear();
    mTowerById.clear();
    mRecords.clear();
    mTowersBegin = 0;
    mTowersEnd = 0;
}

// The first record or tier with each id, in the order find walks them: every lookup is one probe.
void TDUnitDB::indexRecords() {
    mById.clear();
    mTowerById.clear();
    mById.reserve(mRecords.size());
    for (size_t i = 0; i < mRecords.size(); ++i) {
        const bool isTower = i >= mTowersBegin && i < mTowersEnd;
        const auto add = [&](const TDUnitProto& record) {
            // try_emplace leaves an existing entry alone, which is what makes the first record
            // win.
            if (!mById.try_emplace(record.id, &record).second) {
                QV_LOG(u"data sheets: id %d is used twice; the first record wins\n", record.id);
            }
            if (isTower) {
                // Kept apart from the main map so that a tower stays reachable when a unit has its
                // id: if both use 7, find(7) gives the unit and findTower(7) the tower.
                mTowerById.try_emplace(record.id, &record);
            }
        };
        add(*mRecords[i]);
        for (const auto& tier : mRecords[i]->tiers) {
            add(*tier);
        }
    }
}

// The sheets are hand-edited: a dangling reference is reported, not fatal. A summoner whose summon
// record is missing loses the ability, so no portal ever asks for a record that is not there.
void TDUnitDB::checkReferences() {
    auto checkRefs = [&](TDUnitProto& record, bool isTower) {
        // For a tower, ammoid 0 means no ammunition and is not looked up. A summoner gets no such
        // exception below: its 0 must name a record too.
        if (isTower && record.ammoid != 0 && find(record.ammoid) == nullptr) {
            QV_LOG(u"data sheets: tower %d names ammunition %d that no record has\n", record.id, record.ammoid);
        }
        if (record.summon && find(record.ammoid) == nullptr) {
            QV_LOG(u"data sheets: unit %d summons with record %d that does not exist; it will not summon\n", record.id,
                   record.ammoid);
            record.summon = false;
        }
    };
    for (size_t i = 0; i < mRecords.size(); ++i) {
        const bool isTower = i >= mTowersBegin && i < mTowersEnd;
        checkRefs(*mRecords[i], isTower);
        for (auto& tier : mRecords[i]->tiers) {
            checkRefs(*tier, isTower);
        }
    }
}

const TDUnitProto* TDUnitDB::find(int id) const {
    const auto found = mById.find(id);
    return found != mById.end() ? found->second : nullptr;
}

std::span<const std::unique_ptr<TDUnitProto>> TDUnitDB::towers() const {
    // A view into the record list, not a copy; it must not be kept across a load or a clear. Tiers
    // are reached through their towers.
    return std::span<const std::unique_ptr<TDUnitProto>>(mRecords).subspan(mTowersBegin, mTowersEnd - mTowersBegin);
}

const TDUnitProto* TDUnitDB::findTower(int id) const {
    const auto found = mTowerById.find(id);
    return found != mTowerById.end() ? found->second : nullptr;
}

std::unique_ptr<TDUnitProto> TDUnitDB::makeUpgradedProto(int id, const TDUpgrades& upgrades,
                                                         const TDBoughtSteps& bought,
                                                         const TDUnlockTest& unlockedInLevel) const {
    const TDUnitProto* record = find(id);
    if (record == nullptr) {
        QV_LOG(u"no unit record with id %d\n", id);
        return nullptr;
    }
    auto copy = std::make_unique<TDUnitProto>();
    // copyFrom brings over neither the tiers, the drop chance nor the addons text, so the copy
    // keeps a new record's values for those.
    copy->copyFrom(*record);
    upgrades.applyToTower(*copy, bought, unlockedInLevel);
    return copy;
}
