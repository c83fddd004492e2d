/*
 * Checks how a line is split at semicolons, with blanks trimmed and empty tokens kept or skipped,
 * and how the tokens are counted and read as numbers. A table of lines runs through both the
 * splitting and the counting, so the two must agree on what a token is. Separate tests cover reads
 * that follow one another on one tokenizer, where the position is the shared state, and two text
 * helpers.
 */
#include "Core/Base/CsvTokenizer.h"
#include "Core/Base/TextHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects tokens until next reports the end. An empty token is still a success, so the loop tests
// the result and not the text.
std::vector<std::string> AllTokens(const std::string& line, bool skipEmpty) {
    CsvTokenizer tokenizer(line, ';', skipEmpty);
    std::vector<std::string> tokens;
    std::string token;
    while (tokenizer.next(&token)) {
        tokens.push_back(token);
    }
    return tokens;
}

struct TokenCase {
    std::string line;
    bool skipEmpty;
    std::vector<std::string> tokens;
    int count;
};

class CsvTokenizerTable : public testing::TestWithParam<TokenCase> {};

TEST_P(CsvTokenizerTable, SplitsAndCounts) {
    const TokenCase& c = GetParam();
    EXPECT_EQ(AllTokens(c.line, c.skipEmpty), c.tokens);
    // Counts on a fresh tokenizer, because AllTokens has used up its own.
    CsvTokenizer tokenizer(c.line, ';', c.skipEmpty);
    EXPECT_EQ(tokenizer.count(), c.count);
}

// With empty tokens kept, a blank line is one empty token and a trailing separator opens one more:
// "a;" gives "a" and "". Skipping drops both, so the blank line gives none. Tabs are trimmed like
// spaces.
INSTANTIATE_TEST_SUITE_P(Lines, CsvTokenizerTable,
                         testing::Values(TokenCase{"a; b ;;c", false, {"a", "b", "", "c"}, 4},
                                         TokenCase{"a; b ;;c", true, {"a", "b", "c"}, 3},
                                         TokenCase{"   ", false, {""}, 1},
                                         TokenCase{"   ", true, {}, 0},
                                         TokenCase{"value", false, {"value"}, 1},
                                         TokenCase{"a;", false, {"a", ""}, 2},
                                         TokenCase{"a;", true, {"a"}, 1},
                                         TokenCase{"\tx\t;\ty ", false, {"x", "y"}, 2}),
                         [](const testing::TestParamInfo<TokenCase>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so the index is used in place of the line itself.
                             return "line_" + std::to_string(info.index) + (info.param.skipEmpty ? "_skipEmpty" : "");
                         });

TEST(CsvTokenizer, CountKeepsThePositionOfTheNextToken) {
    CsvTokenizer tokenizer("1;2;;3", ';', true);
    int first = 0;
    tokenizer.readInt(first);
    // The count covers the whole line, not what is left: one token is already read and the answer
    // is still 3, for 1, 2 and 3.
    EXPECT_EQ(tokenizer.count(), 3);
    int second = 0;
    tokenizer.readInt(second);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(CsvTokenizer, ReadsChainAndLeaveTargetsUnchangedPastTheEnd) {
    CsvTokenizer tokenizer("7; 2.5 ;abc", ';', false);
    int number = 0;
    float decimal = 0.f;
    // The start values differ from what a read would store, so a written 0 can be told from an
    // untouched target.
    int text = -1;
    int past = 99;
    tokenizer.readInt(number).readFloat(decimal).readInt(text).readInt(past);
    EXPECT_EQ(number, 7);
    EXPECT_FLOAT_EQ(decimal, 2.5f);
    EXPECT_EQ(text, 0) << "a non-number reads as 0";
    EXPECT_EQ(past, 99);
}

TEST(TextHelpers, TrimAndStrip) {
    std::string blank = " \t ";
    trimSpaces(blank);
    EXPECT_EQ(blank, "");
    std::string padded = "\t a b \t";
    trimSpaces(padded);
    EXPECT_EQ(padded, "a b");
    std::string out = "x";
    // The result is appended to the output, so the "x" already in it stays in front.
    stripChar("1,000,000", ',', out);
    EXPECT_EQ(out, "x1000000");
}

}  // namespace
