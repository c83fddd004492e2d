#pragma once

#include <string>
#include <string_view>
#include <vector>

class TDUnitDB;

// One row of the spell sheet: the spell's button pictures and the record that carries its numbers.
struct TDSpellInfo {
    std::string iconPath;
    std::string iconInactivePath;
    int protoId = 0;
    int spellId = 0;
};

// The spell sheet's rows in sheet order.
class TDSpellTable {
public:
    // Rows "label;protoId;icon;inactive icon;spellId"; a row labelled exactly "#" is a comment. With a
    // registry given, a row whose protoId names no record is left out (and logged).
    void loadFromText(std::string_view text, const TDUnitDB* db = nullptr);

    // The first entry with that spell id, or null.
    const TDSpellInfo* find(int spellId) const;
    const std::vector<TDSpellInfo>& entries() const { return mEntries; }

private:
    std::vector<TDSpellInfo> mEntries;
};

// Reads "td/spells_sheet.csv" through the file manager.
TDSpellTable loadSpellsSheet(const TDUnitDB* db = nullptr);
