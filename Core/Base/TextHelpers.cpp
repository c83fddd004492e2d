#include "Core/Base/TextHelpers.h"

void trimSpaces(std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(" \t");
    text = text.substr(first, last - first + 1);
}

void stripChar(const std::string& source, char character, std::string& out) {
    for (char c : source) {
        if (c != character) {
            out += c;
        }
    }
}
