#pragma once

namespace tinyxml2 {
class XMLElement;
}

class TDUnitProto;

// Which of the three unit sheets a record comes from: each asks its own of a row.
enum class TDSheetKind { kUnits, kTowers, kAmmo };

// The checks a record of a hand-edited sheet must pass before the game uses it. Every fault is logged
// with its sheet, row and column. A price below 0 is raised to 0; a row with text in a number column, a
// required column missing, or a value the simulation cannot run with (no health, no speed, no range, no
// reload time) is refused: false.
bool checkSheetRecord(const tinyxml2::XMLElement& row, TDUnitProto& record, TDSheetKind kind, const char* sheet);

// Sheet conversion marks where a row came from, for the checks' log lines.
void markSheetRow(tinyxml2::XMLElement& row, int line);
void markSheetFile(tinyxml2::XMLElement& sheet, const char* path);
// The sheet's file as marked, or the element's name for records built in memory.
const char* sheetLabel(const tinyxml2::XMLElement& sheet);
