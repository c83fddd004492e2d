#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/WideString.h"

#include <map>
#include <string_view>

// Every text the game shows, by key, from "td/strings.csv": one "key;text" line per entry (UTF-8). A key the
// table lacks reads as "???" and is appended to the loose file with that placeholder, once per run, so a
// developer running the game collects the missing keys there.
class LocalStrings : public base::Singletone<LocalStrings> {
public:
    static constexpr const char16_t* kPath = u"td/strings.csv";
    static constexpr const char16_t* kMissingText = u"???";

    // Loads kPath through the file manager (so it may come from the pack).
    LocalStrings();

    // The text of the key; the two characters '\' 'n' in it become a line break.
    base::WString get(const base::WString& key);
    // Adds the entries of a strings file to the table; a missing file adds nothing.
    void load(const base::WString& path);

private:
    std::map<base::WString, base::WString> mStrings;
};

// The entries of the text of a strings file, a later line of a key replacing the earlier one.
void readLocalStrings(std::string_view text, std::map<base::WString, base::WString>& strings);

// Appends "key;???" as a line of its own to the existing loose file (relative to the data root), replacing the
// file in one step. False, writing nothing, when the file is missing or not writable, or when the key holds
// ';' or a control character (a line break would split the entry, a NUL cut the file short on reading).
bool appendMissingString(const base::WString& path, const base::WString& key);
