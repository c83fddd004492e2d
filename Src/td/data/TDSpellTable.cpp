/*
 * Turns the spell sheet's text into a list of entries and looks them up by spell id. A load
 * replaces the earlier entries, and given a registry it drops rows whose record is not there, so
 * the registry must be filled first.
 */
#include "td/data/TDSpellTable.h"

#include "Core/Base/Log.h"
#include "Core/File/ReadTextFile.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDUnitDB.h"

#include <cstdlib>

namespace {

// A short row is no error: a missing field reads as 0, as does text that does not start with a
// number.
int fieldInt(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? std::atoi(fields[index].c_str()) : 0;
}

std::string fieldText(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

}  // namespace

void TDSpellTable::loadFromText(std::string_view text, const TDUnitDB* db) {
    mEntries.clear();
    forEachSheetLine(text, [&](const std::string& line) {
        const std::vector<std::string> fields = splitSheetFields(line);
        if (fieldText(fields, 0) == "#") {
            return;
        }
        TDSpellInfo info;
        info.protoId = fieldInt(fields, 1);
        info.iconPath = fieldText(fields, 2);
        info.iconInactivePath = fieldText(fields, 3);
        info.spellId = fieldInt(fields, 4);
        if (db != nullptr && db->find(info.protoId) == nullptr) {
            QV_LOG(u"spell sheet: spell %d names record %d that does not exist; left out\n", info.spellId,
                   info.protoId);
            return;
        }
        mEntries.push_back(std::move(info));
    });
}

// Scans in sheet order. The pointer is into the table's vector and is good only until the next
// load.
const TDSpellInfo* TDSpellTable::find(int spellId) const {
    for (const TDSpellInfo& info : mEntries) {
        if (info.spellId == spellId) {
            return &info;
        }
    }
    return nullptr;
}

TDSpellTable loadSpellsSheet(const TDUnitDB* db) {
    TDSpellTable table;
    table.loadFromText(file::ReadTextFile(u"td/spells_sheet.csv"), db);
    return table;
}
