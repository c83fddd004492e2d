#pragma once

#include "Core/Base/Result.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The lines of a sheet: the text is split at '\n', each line loses a trailing '\r' and its outer spaces and
// tabs, and lines left empty are skipped (a blank line of a CRLF file is no record).
void forEachSheetLine(std::string_view text, const std::function<void(const std::string& line)>& fn);
// The same with each line's number in the text, from 1 (skipped lines counted).
void forEachNumberedSheetLine(std::string_view text,
                              const std::function<void(const std::string& line, int number)>& fn);
// The ';'-separated fields of a line, each trimmed, empty ones kept.
std::vector<std::string> splitSheetFields(const std::string& line);

// Turns a unit sheet (header row of attribute names, then one row per record) into "unit" elements under
// parent. Data rows take a decimal comma; a row with a "parent" id is nested under the earlier top-level
// row with that id.
void csvTextToXml(std::string_view text, tinyxml2::XMLElement* parent);
// The same for a sheet read through the file manager (path in UTF-8); a missing sheet adds nothing.
void csvSheetToXml(const std::string& path, tinyxml2::XMLElement* parent);

// The document the registry loads from: root "data" with "towers", "units" and "ammo" from the three sheets.
void buildDataSheetsDocument(tinyxml2::XMLDocument& doc);
