/*
 * Walks one line of text from token to token, with mPos as the shared cursor. The read methods and
 * count all go through next or restore its position, so they can be mixed freely. For "a,,b" split
 * on commas, skipping empties yields 2 tokens and keeping them yields 3.
 */
#include "Core/Base/CsvTokenizer.h"

#include "Core/Base/TextHelpers.h"

#include <algorithm>
#include <cstdlib>

CsvTokenizer::CsvTokenizer(const std::string& text, char separator, bool skipEmpty)
    : mText(text), mSeparator(separator), mSkipEmpty(skipEmpty) {
    trimSpaces(mText);
}

bool CsvTokenizer::next(std::string* out) {
    while (mPos != -1) {
        const size_t separator = mText.find(mSeparator, static_cast<size_t>(mPos));
        const size_t end = separator == std::string::npos ? mText.size() : separator;
        std::string token = mText.substr(static_cast<size_t>(mPos), end - static_cast<size_t>(mPos));
        trimSpaces(token);
        // A separator at the very end leaves mPos at the text's size, which still yields one last
        // empty token; -1 means nothing is left.
        mPos = separator == std::string::npos ? -1 : static_cast<int>(separator + 1);
        if (mSkipEmpty && token.empty()) {
            continue;
        }
        if (out != nullptr) {
            *out = std::move(token);
        }
        return true;
    }
    return false;
}

CsvTokenizer& CsvTokenizer::readInt(int& value) {
    std::string token;
    if (next(&token)) {
        // Text that is not a number gives 0, and so does an empty token when empties are kept.
        value = std::atoi(token.c_str());
    }
    return *this;
}

CsvTokenizer& CsvTokenizer::readFloat(float& value) {
    std::string token;
    if (next(&token)) {
        value = static_cast<float>(std::atof(token.c_str()));
    }
    return *this;
}

int CsvTokenizer::count() {
    if (mCount >= 0) {
        return mCount;
    }
    if (mSkipEmpty) {
        // Counting rewinds the cursor, so it is saved and put back for a caller in the middle of
        // the line.
        const int saved = mPos;
        mPos = 0;
        int found = 0;
        while (next()) {
            ++found;
        }
        mPos = saved;
        mCount = found;
    } else {
        mCount = static_cast<int>(std::count(mText.begin(), mText.end(), mSeparator)) + 1;
    }
    return mCount;
}
