/*
 * Checks the wildcard matcher by itself and then the folder searches and file operations on real
 * temporary folders. The operations report failure through their result: an empty list, an empty
 * optional-like value or false.
 */
#include "Platform/Desktop/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct MatchCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(MatchesPattern, WildcardsAndLetterCase) {
    const MatchCase cases[] = {
        {"a.xml", "*", true},      {"a.xml", "*.xml", true},   {"a.xml", "*.XML", false},
        {"a.xml", "?.xml", true},  {"ab.xml", "?.xml", false}, {"\xc3\xa9.xml", "?.xml", true},
        {"\xc3\xa9", "??", false}, {"a.b.c", "*.c", true},     {"abcabd", "*abd", true},
        {"abc", "a*b*c*", true},   {"abc", "abc", true},       {"abc", "ab", false},
        {"", "*", true},           {"x", "", false},           {"aaaaaaaaaaaaaaaaaaab", "*a*a*a*a*c", false},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(desktop::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

std::vector<std::string> Names(const std::vector<desktop::FoundFile>& found) {
    std::vector<std::string> names;
    for (const auto& entry : found) {
        names.push_back(entry.name + (entry.directory ? "/" : ""));
    }
    // The tests do not depend on the order of the search. Sorted by bytes, "../" comes before
    // "./", because "." is 0x2e and "/" is 0x2f.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FindFiles, ListsMatchesWithTheirKindLikeAFolderSearch) {
    test::TempDir dir;
    dir.Write("a.xml", "");
    dir.Write("b.txt", "");
    dir.Write("sub/c.xml", "");
    const std::string root = dir.Path().string();
    EXPECT_EQ(Names(desktop::FindFiles(root + "/*")),
              (std::vector<std::string>{"../", "./", "a.xml", "b.txt", "sub/"}));
    EXPECT_EQ(Names(desktop::FindFiles(root + "/*.xml")), (std::vector<std::string>{"a.xml"}));
    // Without a wildcard the path finds the folder itself, not what is in it.
    EXPECT_EQ(Names(desktop::FindFiles(root + "/sub")), (std::vector<std::string>{"sub/"}));
    EXPECT_TRUE(desktop::FindFiles(root + "/missing/*").empty());
    EXPECT_TRUE(desktop::FindFiles(root + "/nothing").empty());
    ASSERT_TRUE(desktop::FindFirstFile(root + "/sub/c.xml"));
    EXPECT_EQ(desktop::FindFirstFile(root + "/sub/c.xml")->name, "c.xml");
    // A trailing "/" names the folder itself, and never a file.
    ASSERT_TRUE(desktop::FindFirstFile(root + "/sub/"));
    EXPECT_EQ(desktop::FindFirstFile(root + "/sub/")->name, "sub");
    EXPECT_FALSE(desktop::FindFirstFile(root + "/a.xml/"));
}

TEST(FileSystem, MakeDeleteAndRename) {
    test::TempDir dir;
    const std::string root = dir.Path().string();
    EXPECT_TRUE(desktop::MakeDirectory(root + "/new"));
    EXPECT_FALSE(desktop::MakeDirectory(root + "/new"));
    // Only the last folder of a path is made; a missing parent is a failure.
    EXPECT_FALSE(desktop::MakeDirectory(root + "/missing/new"));
    EXPECT_FALSE(desktop::DeleteFile(root + "/new"));

    dir.Write("from", "new");
    dir.Write("to", "old");
    // A rename replaces a file that already has the target name.
    EXPECT_TRUE(desktop::RenameFile(root + "/from", root + "/to"));
    EXPECT_EQ(dir.Read("to"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "from"));
    EXPECT_TRUE(desktop::DeleteFile(root + "/to"));
    EXPECT_FALSE(desktop::DeleteFile(root + "/to"));
}

}  // namespace
