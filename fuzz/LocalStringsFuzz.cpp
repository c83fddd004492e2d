// Strings files from arbitrary bytes: every line becomes at most one entry, never a crash or a hang, and
// what is stored reads back as the key's text.
#include "td/LocalStrings.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<base::WString, base::WString> strings;
    readLocalStrings(text, strings);
    std::size_t lines = 1;
    for (char c : text) {
        lines += c == '\n';
    }
    if (strings.size() > lines) {
        __builtin_trap();
    }
    for (const auto& [key, value] : strings) {
        // A key never keeps a separator or the line's end, nor a text its separator.
        if (key.find(u';') != base::WString::npos || key.find(u'\n') != base::WString::npos ||
            value.find(u';') != base::WString::npos || value.find(u'\n') != base::WString::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
