/*
 * Trims blanks from both ends of narrow and UTF-16 strings through one template, and copies text
 * without one chosen character.
 */
#include "Core/Base/TextHelpers.h"

namespace {

template <class String>
void trimBlanks(String& text, const typename String::value_type* blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == String::npos) {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(blanks);
    // For " ab " first is 1 and last is 2, so two characters from index 1 stay.
    text = text.substr(first, last - first + 1);
}

}  // namespace

void trimSpaces(std::string& text) {
    trimBlanks(text, " \t");
}

void trimSpaces(std::u16string& text) {
    trimBlanks(text, u" \t");
}

void stripChar(const std::string& source, char character, std::string& out) {
    for (char c : source) {
        if (c != character) {
            out += c;
        }
    }
}
