/*
 * Turns the semicolon-separated data sheets into one XML document with an element per sheet. Text
 * is cut into numbered lines; the first line with content names the attributes and each later one
 * becomes a "unit" element. Rows that name a parent are nested under it, so a parent has to come
 * before its tiers.
 */
#include "td/data/TDDataSheets.h"

#include "Core/Base/CsvTokenizer.h"
#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Base/TextHelpers.h"
#include "Core/File/ReadTextFile.h"
#include "td/data/TDSheetRules.h"
#include "td/data/TDXml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <unordered_map>

namespace {

// The top-level rows a tier row may belong to, by id: the first row with an id wins.
using ParentRows = std::unordered_map<int, tinyxml2::XMLElement*>;

// Starts from the rows already under the element, so that text added by a later call can refer to
// them.
ParentRows indexParentRows(tinyxml2::XMLElement* parent) {
    ParentRows rows;
    for (tinyxml2::XMLElement* e = parent->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        rows.try_emplace(readInt(e, "id"), e);
    }
    return rows;
}

}  // namespace

void forEachSheetLine(std::string_view text, const std::function<void(const std::string& line)>& fn) {
    forEachNumberedSheetLine(text, [&fn](const std::string& line, int) { fn(line); });
}

void forEachNumberedSheetLine(std::string_view text,
                              const std::function<void(const std::string& line, int number)>& fn) {
    size_t start = 0;
    int number = 0;
    // The last line needs no newline: for "a\nb" the second line ends at size 3 and start becomes
    // 4, which stops the loop. Blank lines are skipped but still counted, so the number is the
    // line's place in the text, from 1.
    while (start <= text.size()) {
        ++number;
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line(text.substr(start, end - start));
        trimSpaces(line);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            // Spaces before the carriage return are at the end of the line only once it is gone.
            trimSpaces(line);
        }
        if (!line.empty()) {
            fn(line, number);
        }
        start = end + 1;
    }
}

std::vector<std::string> splitSheetFields(const std::string& line) {
    std::vector<std::string> fields;
    CsvTokenizer tokenizer(line, ';', false);
    std::string field;
    while (tokenizer.next(&field)) {
        fields.push_back(field);
    }
    return fields;
}

void csvTextToXml(std::string_view text, tinyxml2::XMLElement* parent) {
    std::vector<std::string> header;
    bool haveHeader = false;
    ParentRows parentRows = indexParentRows(parent);
    forEachNumberedSheetLine(text, [&](const std::string& line, int number) {
        if (!haveHeader) {
            header = splitSheetFields(line);
            haveHeader = true;
            return;
        }
        std::string row = line;
        // Decimal commas become points, so "1,5" reads as 1.5. Fields are split at semicolons and
        // are not affected, but commas in text fields change too.
        std::replace(row.begin(), row.end(), ',', '.');
        const std::vector<std::string> fields = splitSheetFields(row);
        tinyxml2::XMLElement* unit = parent->GetDocument()->NewElement("unit");
        markSheetRow(*unit, number);
        // Fields beyond the header or under an unnamed column are dropped. A row that is too short
        // simply lacks the remaining attributes.
        for (size_t i = 0; i < fields.size() && i < header.size(); ++i) {
            if (!header[i].empty()) {
                unit->SetAttribute(header[i].c_str(), fields[i].c_str());
            }
        }
        // -1 stands for no parent, whether the column is absent or says so.
        const int parentId = readInt(unit, "parent", -1);
        tinyxml2::XMLElement* owner = parent;
        if (parentId != -1) {
            const auto found = parentRows.find(parentId);
            if (found != parentRows.end()) {
                owner = found->second;
            } else {
                QV_LOG(u"data sheet: row %d names parent %d that no earlier row has; it stays a record of its own\n",
                       readInt(unit, "id"), parentId);
            }
        }
        // Only top-level rows can be parents, so nesting is one level deep: if row 2 names parent
        // 1, a row 3 naming parent 2 stays at the top. Registering after the lookup also keeps a
        // row from becoming its own parent.
        if (owner == parent) {
            parentRows.try_emplace(readInt(unit, "id"), unit);
        }
        owner->InsertEndChild(unit);
    });
}

void csvSheetToXml(const std::string& path, tinyxml2::XMLElement* parent) {
    markSheetFile(*parent, path.c_str());
    csvTextToXml(file::ReadTextFile(base::ToWideString(path, base::ENCODING_UTF8)), parent);
}

void buildDataSheetsDocument(tinyxml2::XMLDocument& doc) {
    // Clearing deletes the old nodes, so element pointers kept from an earlier build are no longer
    // valid.
    doc.Clear();
    tinyxml2::XMLElement* data = doc.NewElement("data");
    doc.InsertEndChild(data);
    const char* sheets[][2] = {
        {"towers", "td/towers_sheet.csv"},
        {"units", "td/units_sheet.csv"},
        {"ammo", "td/ammo_sheet.csv"},
    };
    for (const auto& [name, path] : sheets) {
        tinyxml2::XMLElement* sheet = doc.NewElement(name);
        data->InsertEndChild(sheet);
        csvSheetToXml(path, sheet);
    }
}
