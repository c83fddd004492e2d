/*
 * Looks up game texts by key in a map filled from semicolon-separated lines. Loading passes the
 * file's text through the sheet line reader into the map. A lookup that misses records the key
 * twice, as a new line in the loose file and as a placeholder in the map. Texts stay in the map as
 * written, and line breaks are expanded on the way out of each lookup.
 */
#include "td/LocalStrings.h"

#include "Core/Base/CsvTokenizer.h"
#include "Core/Base/Encoding.h"
#include "Core/Base/FileStream.h"
#include "Core/Base/Log.h"
#include "Core/File/ReadTextFile.h"
#include "Core/File/ReplaceFile.h"
#include "td/data/TDDataSheets.h"

#include <algorithm>
#include <optional>

namespace {

// The text with every '\' 'n' pair turned into a line feed.
base::WString expandLineBreaks(const base::WString& text) {
    // The pair needs two characters, so shorter texts and those without a backslash are returned
    // unchanged.
    if (text.size() <= 1 || text.find(u'\\') == base::WString::npos) {
        return text;
    }
    base::WString result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound check keeps a backslash at the very end as it is. There is no escape for the
        // backslash itself: in '\' '\' 'n' the first one is copied and the other two become a line
        // feed.
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            result += u'\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// An empty key passes, since there is no character to object to.
bool isWritableKey(const base::WString& key) {
    return std::none_of(key.begin(), key.end(), [](char16_t c) { return c == u';' || c < 0x20; });
}

// The bytes of an existing file that may be written; none when it is missing or read-only.
std::optional<std::string> readWritableFile(const base::WString& path) {
    base::FileStream file;
    // Write access is requested although only reading follows, so a read-only file is refused
    // before a replacement is attempted.
    if (file.Open(path, file::FILE_ACCESS_READ_WRITE, file::FILE_OPEN_EXISTING) != QV_OK) {
        return std::nullopt;
    }
    std::string bytes(file.GetSize(), '\0');
    // A short read is a failure: going on would replace the table with one whose tail is zero
    // bytes.
    if (file.Read(bytes.data(), static_cast<base::u32>(bytes.size())) != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

LocalStrings::LocalStrings() {
    load(kPath);
}

base::WString LocalStrings::get(const base::WString& key) {
    auto found = mStrings.find(key);
    if (found == mStrings.end()) {
        // The result is ignored on purpose of the lookup: the placeholder enters the map even if
        // the file could not be extended, so a later lookup of the key does not try again.
        appendMissingString(kPath, key);
        found = mStrings.emplace(key, kMissingText).first;
    }
    return expandLineBreaks(found->second);
}

void LocalStrings::load(const base::WString& path) {
    // The map is not cleared first, so a second file adds to the first and overrides the keys they
    // share.
    readLocalStrings(file::ReadTextFile(path), mStrings);
}

void readLocalStrings(std::string_view text, std::map<base::WString, base::WString>& strings) {
    forEachSheetLine(text, [&](const std::string& line) {
        CsvTokenizer fields(line, ';', false);
        std::string key;
        std::string value;
        fields.next(&key);
        fields.next(&value);
        strings[base::ToWideString(key)] = base::ToWideString(value);
    });
}

bool appendMissingString(const base::WString& path, const base::WString& key) {
    if (!isWritableKey(key)) {
        QV_LOG(u"strings: the key '%s' holds ';' or a control character and is not added to %s\n", key, path);
        return false;
    }
    std::optional<std::string> content = readWritableFile(path);
    if (!content) {
        return false;
    }
    // A last line without its line break would otherwise swallow the new entry.
    if (!content->empty() && content->back() != '\n') {
        *content += "\r\n";
    }
    *content += base::ToNarrowString(key) + ";???\r\n";
    // The whole file is written anew, old bytes and added line together, and a short write is
    // reported as a failure.
    return file::ReplaceFile(path, [&](base::FileStream& out) {
               const auto size = static_cast<base::u32>(content->size());
               return out.Write(content->data(), size) == size ? QV_OK : QV_FAIL;
           }) == QV_OK;
}
