/*
 * Decides whether a row of a data sheet may become a record, and logs what is wrong with it.
 * checkSheetRecord first tests the raw cell text, then that the needed columns exist, and only
 * then the values already read into the record. The raw text has to be looked at because the
 * record holds only converted values. A RowReport passed through the checks gives their log lines
 * the sheet name and row that markSheetFile and markSheetRow left on the XML elements, so marking
 * must come before checking.
 */
#include "td/data/TDSheetRules.h"

#include "Core/Base/Log.h"
#include "td/data/TDUnitProto.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Names must match the sheet's attributes exactly. A column in neither this list nor the flag list
// gets no check of its text.
constexpr const char* kNumberColumns[] = {
    "parent",     "type",          "id",          "strength", "cooldown",    "health",     "speed", "r",
    "explodeStr", "explodeRadius", "debufftower", "ammoid",   "tierUpdates", "tierK",      "cost",  "tierCost",
    "require",    "levelid",       "level",       "fps",      "timeout",     "goldIncome", "stars", "dropChance",
};

constexpr const char* kFlagColumns[] = {
    "haste_buff", "fire_dmg_only", "poisonImmun",   "regen",      "raiseDead", "invisible", "invisibleArea",
    "blocktower", "healer",        "commander",     "summon",     "carrier",   "straight",  "ice",
    "stone",      "pierce",        "splash",        "firesplash", "dot",       "aoe",       "hold",
    "stun",       "boostTower",    "showInvisible", "air",        "aimed",     "rotating",  "teleportEnemy",
};

// An empty cell is the column's default; anything else must read as a finite number to its end.
bool isNumberCell(const char* text) {
    if (*text == '\0') {
        return true;
    }
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The first test refuses text with no number in it, such as "abc"; the second refuses
    // leftovers, as in "12x", where reading stops at the x. The last refuses "nan", "inf" and
    // overflowing values such as "1e999", which strtod does accept.
    return end != text && *end == '\0' && std::isfinite(value);
}

// Empty cells and finite numbers pass as well as the listed spellings; "yes" or "tRUE" do not.
bool isFlagCell(const char* text) {
    return isNumberCell(text) || std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0 ||
           std::strcmp(text, "TRUE") == 0 || std::strcmp(text, "FALSE") == 0 || std::strcmp(text, "True") == 0 ||
           std::strcmp(text, "False") == 0;
}

// Where log lines point: the sheet and the row of the record.
class RowReport {
public:
    // The row and the sheet name are borrowed and must outlive the report. A row that was never
    // marked has null user data and is logged as row 0.
    RowReport(const tinyxml2::XMLElement& row, const char* sheet)
        : mRow(row), mSheet(sheet), mLine(static_cast<int>(reinterpret_cast<intptr_t>(row.GetUserData()))) {}

    void fault(const char* column, const char* what) {
        QV_LOG(u"data sheet %s, row %d (id %d), column \"%s\": %s\n", mSheet, mLine, mRow.IntAttribute("id"), column,
               what);
    }

private:
    const tinyxml2::XMLElement& mRow;
    const char* mSheet;
    int mLine;
};

bool cellsAreNumbers(const tinyxml2::XMLElement& row, RowReport& report) {
    bool good = true;
    for (const char* column : kNumberColumns) {
        // An absent column is passed over here; hasColumns decides whether the row can do without
        // it.
        const char* text = row.Attribute(column);
        if (text != nullptr && !isNumberCell(text)) {
            report.fault(column, "text in a number column; the row is refused");
            good = false;
        }
    }
    for (const char* column : kFlagColumns) {
        const char* text = row.Attribute(column);
        if (text != nullptr && !isFlagCell(text)) {
            report.fault(column, "text in a flag column; the row is refused");
            good = false;
        }
    }
    return good;
}

bool hasColumns(const tinyxml2::XMLElement& row, TDSheetKind kind, RowReport& report) {
    static constexpr const char* kUnitColumns[] = {"id", "health", "speed"};
    static constexpr const char* kTowerColumns[] = {"id", "strength", "cooldown", "r", "cost"};
    static constexpr const char* kAmmoColumns[] = {"id"};
    // Goes through the whole list before answering, so a row lacking two columns gets two log
    // lines.
    const auto check = [&](const auto& columns) {
        bool good = true;
        for (const char* column : columns) {
            if (row.Attribute(column) == nullptr) {
                report.fault(column, "the column is missing; the row is refused");
                good = false;
            }
        }
        return good;
    };
    switch (kind) {
        case TDSheetKind::kUnits:
            return check(kUnitColumns);
        case TDSheetKind::kTowers:
            return check(kTowerColumns);
        case TDSheetKind::kAmmo:
            return check(kAmmoColumns);
    }
    return true;
}

// Prices and awards have an obvious floor: nothing.
void clampPrice(float& value, const char* column, RowReport& report) {
    if (value < 0.0f) {
        report.fault(column, "a negative amount of gold; 0 is used");
        value = 0.0f;
    }
}

bool checkUnit(const TDUnitProto& unit, RowReport& report) {
    bool good = true;
    if (unit.health <= 0.0f) {
        report.fault("health", "an enemy needs health above 0; the row is refused");
        good = false;
    }
    if (unit.speed <= 0.0f) {
        report.fault("speed", "an enemy needs a speed above 0, or it never reaches the goal; the row is refused");
        good = false;
    }
    // For these abilities the cooldown is the period between uses. A unit with none of them may
    // leave it at 0.
    const bool periodic =
        unit.regen || unit.healer || unit.summon || unit.invisible || unit.invisibleArea || unit.haste_buff;
    if (periodic && unit.cooldown <= 0.0f) {
        report.fault("cooldown", "an ability needs a period above 0; the row is refused");
        good = false;
    }
    return good;
}

bool checkTower(const TDUnitProto& tower, RowReport& report) {
    bool good = true;
    // A strength of exactly -1 marks a tower that does not shoot, which frees it from the speed
    // check. With strength -1 and cooldown 0, a tower with goldIncome 5 is refused but one with
    // goldIncome 0 passes, provided its range is above 0.
    const bool fires = tower.strength != -1.0f;
    if (tower.r <= 0.0f) {
        report.fault("r", "a tower needs a range above 0; the row is refused");
        good = false;
    }
    if ((fires || tower.goldIncome > 0) && tower.cooldown <= 0.0f) {
        report.fault("cooldown", "a tower that fires or pays needs a cooldown above 0; the row is refused");
        good = false;
    }
    // -1 is the one speed allowed at or below 0: a firing tower with 0 or -2 is refused.
    if (fires && tower.speed <= 0.0f && tower.speed != -1.0f) {
        report.fault("speed", "a tower's shots need a speed above 0, or -1 to hit at once; the row is refused");
        good = false;
    }
    return good;
}

}  // namespace

void markSheetRow(tinyxml2::XMLElement& row, int line) {
    // The number itself is stored in the pointer, so nothing is allocated or freed, and the user
    // data must not be dereferenced.
    row.SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(line)));
}

void markSheetFile(tinyxml2::XMLElement& sheet, const char* path) {
    sheet.SetAttribute("file", path);
}

// The text belongs to the element, so the pointer must not be used after the element or its "file"
// attribute is gone.
const char* sheetLabel(const tinyxml2::XMLElement& sheet) {
    const char* file = sheet.Attribute("file");
    return file != nullptr ? file : sheet.Name();
}

bool checkSheetRecord(const tinyxml2::XMLElement& row, TDUnitProto& record, TDSheetKind kind, const char* sheet) {
    RowReport report(row, sheet);
    // The checks go on after a fault, so that one load reports every fault of a row.
    const bool numbers = cellsAreNumbers(row, report);
    // Stops before the value checks, because a value read from an absent column says nothing about
    // the row and would only add misleading faults.
    if (!hasColumns(row, kind, report)) {
        return false;
    }
    bool good = numbers;
    // Prices are corrected in the record itself, for all three kinds of sheet, and a negative one
    // does not refuse the row.
    clampPrice(record.cost, "cost", report);
    clampPrice(record.tierCost, "tierCost", report);
    if (kind == TDSheetKind::kUnits) {
        // The check stands left of && so that it runs even when the row has already failed; the
        // other way round, its faults would go unlogged.
        good = checkUnit(record, report) && good;
    } else if (kind == TDSheetKind::kTowers) {
        good = checkTower(record, report) && good;
    }
    return good;
}
