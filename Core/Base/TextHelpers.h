#pragma once

#include <string>

// Removes leading and trailing spaces and tabs in place; an all-blank string becomes empty.
void trimSpaces(std::string& text);
void trimSpaces(std::u16string& text);

// Appends to `out` every character of `source` except `character` (out is not cleared first).
void stripChar(const std::string& source, char character, std::string& out);
