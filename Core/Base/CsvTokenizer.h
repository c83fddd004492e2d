#pragma once

#include <string>

// Splits one line of a data sheet on a separator; tokens are trimmed of spaces and tabs.
class CsvTokenizer {
public:
    CsvTokenizer(const std::string& text, char separator, bool skipEmpty);

    // The next token into `out` (when given); false once the text is used up.
    bool next(std::string* out = nullptr);
    // atoi / atof of the next token; the target is left unchanged when no token is left.
    CsvTokenizer& readInt(int& value);
    CsvTokenizer& readFloat(float& value);
    // Tokens in the whole line: with skip-empty the non-empty ones, otherwise separators + 1.
    int count();

private:
    std::string mText;
    char mSeparator;
    bool mSkipEmpty;
    int mPos = 0;
    int mCount = -1;
};
