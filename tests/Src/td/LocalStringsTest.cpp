/*
 * Checks how strings.csv lines turn into keys and texts, and how LocalStrings looks them up. The
 * parser is tested on plain text alone, while the fixture tests put real bytes into td/strings.csv
 * below a temporary current directory and compare both the returned texts and the bytes left in
 * the file. That second check matters because a lookup can write: a missing key is appended to an
 * existing file. No test calls load, so each one sets up its file before it makes a LocalStrings.
 */
#include "Core/File/FileManager.h"
#include "Core/File/PackBuilder.h"
#include "support/LogCapture.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/LocalStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

using Table = std::map<base::WString, base::WString>;

struct ParseCase {
    const char* name;
    const char* text;
    Table expected;
};

TEST(LocalStringsParse, LinesBecomeEntries) {
    // The parser leaves a backslash and n as two characters; only get turns them into a line
    // break, as BackslashNBecomesALineBreak shows. In the CRLF case the lone "b" must lose its
    // carriage return, or the key would be "b\r".
    const ParseCase cases[] = {
        {"key and text", "title;Glimmerholt", {{u"title", u"Glimmerholt"}}},
        {"blanks and tabs around the line and each field", "  \t key \t;  some text\t  ", {{u"key", u"some text"}}},
        {"fields after the second are ignored", "a;b;c", {{u"a", u"b"}}},
        {"a line without ';' gives an empty text", "lonely", {{u"lonely", u""}}},
        {"a later line of a key wins", "k;first\nk;second", {{u"k", u"second"}}},
        {"CRLF lines, also one without ';'", "a;x\r\nb\r\nc;z\r\n", {{u"a", u"x"}, {u"b", u""}, {u"c", u"z"}}},
        {"blank lines are skipped", "\n\n  \t \r\nk;v\n\n", {{u"k", u"v"}}},
        {"UTF-8 texts", "ru;\xd0\x9f\xd1\x83\xd1\x81\xd0\xba \xe2\x80\x94 \xc2\xab\xd0\x94\xd0\xb0\xc2\xbb",
         {{u"ru", u"Пуск — «Да»"}}},
        {"an empty text stays empty", "k;", {{u"k", u""}}},
        {"the escape is kept as written", "k;one\\ntwo", {{u"k", u"one\\ntwo"}}},
    };
    for (const ParseCase& c : cases) {
        Table parsed;
        readLocalStrings(c.text, parsed);
        EXPECT_EQ(parsed, c.expected) << c.name;
    }
}

// A data root in a temporary folder, the current directory while the test runs.
class LocalStringsTest : public ::testing::Test {
protected:
    void writeStrings(const std::string& bytes) { mRoot.Write("td/strings.csv", bytes); }
    std::string stringsFile() const { return mRoot.Read("td/strings.csv"); }
    std::filesystem::path stringsPath() const { return mRoot.Path() / "td/strings.csv"; }

    // Must stay above mCurrent: members are built in this order, so the folder exists before it
    // becomes the current directory, and mCurrent is destroyed first.
    test::TempDir mRoot;
    test::ScopedCurrentDirectory mCurrent{mRoot.Path()};
};

TEST_F(LocalStringsTest, LoadsTheFileWithOrWithoutAByteOrderMark) {
    // The escape ends at the g, which is no hex digit. A key starting with a to f would be
    // swallowed into \xBF.
    writeStrings("\xEF\xBB\xBFgame_caption;Glimmerholt\r\nlevel_d;Level\r\n");
    LocalStrings strings;
    EXPECT_EQ(strings.get(u"game_caption"), u"Glimmerholt") << "the mark is not part of the first key";
    EXPECT_EQ(strings.get(u"level_d"), u"Level");
}

TEST_F(LocalStringsTest, BackslashNBecomesALineBreak) {
    // In this literal \\n is the two characters of the escape and \n ends a line of the file. The
    // keys slash and end close with a backslash right before the line end, where no second
    // character follows it.
    writeStrings("two;first\\nsecond\nonly;\\n\nslash;\\\nmid;a\\b\nend;a\\\nboth;\\n\\n\n");
    LocalStrings strings;
    EXPECT_EQ(strings.get(u"two"), u"first\nsecond");
    EXPECT_EQ(strings.get(u"only"), u"\n");
    EXPECT_EQ(strings.get(u"slash"), u"\\") << "a single backslash is returned unchanged";
    EXPECT_EQ(strings.get(u"mid"), u"a\\b");
    EXPECT_EQ(strings.get(u"end"), u"a\\");
    EXPECT_EQ(strings.get(u"both"), u"\n\n");
}

TEST_F(LocalStringsTest, MissingKeyIsAppendedOnceAsItsOwnLine) {
    writeStrings("foo;bar");  // no line break at the end
    {
        LocalStrings strings;
        EXPECT_EQ(strings.get(u"new_key"), u"???");
        EXPECT_EQ(strings.get(u"new_key"), u"???");
        EXPECT_EQ(strings.get(u"foo"), u"bar");
    }
    EXPECT_EQ(stringsFile(), "foo;bar\r\nnew_key;???\r\n");
    EXPECT_FALSE(std::filesystem::exists(stringsPath().string() + ".tmp"));

    LocalStrings reloaded;
    EXPECT_EQ(reloaded.get(u"foo"), u"bar") << "the last line was not corrupted";
    EXPECT_EQ(reloaded.get(u"new_key"), u"???");
    EXPECT_EQ(stringsFile(), "foo;bar\r\nnew_key;???\r\n") << "a key the file holds is not appended again";
}

TEST_F(LocalStringsTest, AppendKeepsAFileEndingInALineBreakAsItIs) {
    writeStrings("a;1\n");
    LocalStrings strings;
    strings.get(u"Ключ");
    // The old line keeps its bare \n; just the added line ends in \r\n. The four letters of the
    // key are written as eight bytes of UTF-8.
    EXPECT_EQ(stringsFile(), "a;1\n\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87;???\r\n");
}

TEST_F(LocalStringsTest, KeysThatWouldBreakTheFileAreRefused) {
    writeStrings("a;1\n");
    // Cleared here so that the count at the end covers this test's lines alone.
    test::CaptureMainLog().Clear();
    LocalStrings strings;
    // The length 5 is needed: built from the pointer alone, the string would stop at the zero and
    // be the harmless key "nul".
    const base::WString keys[] = {u"semi;colon", u"line\nbreak", u"carriage\rreturn", base::WString(u"nul\0x", 5)};
    for (const base::WString& key : keys) {
        EXPECT_EQ(strings.get(key), u"???");
        EXPECT_EQ(strings.get(key), u"???");
    }
    EXPECT_EQ(stringsFile(), "a;1\n");
    // Eight lookups of four keys give four lines, so a refused key is remembered after its first
    // lookup.
    EXPECT_EQ(test::CaptureMainLog().text.size(), 4u) << "one line per refused key";
}

TEST_F(LocalStringsTest, WithoutAFileEveryTextIsPlaceholderAndNoFileIsMade) {
    LocalStrings strings;
    EXPECT_EQ(strings.get(u"game_caption"), u"???");
    EXPECT_FALSE(std::filesystem::exists(stringsPath()));
}

TEST_F(LocalStringsTest, TextsComeFromThePackWhileMissingKeysCannotBeWrittenThere) {
    writeStrings("game_caption;Glimmerholt\n");
    file::FileManager& files = *file::FileManager::GetInstance();
    ASSERT_EQ(file::BuildPack(files, u"td/", u"data.dat"), QV_OK);
    // With the loose file gone, the caption can come from the pack alone.
    std::filesystem::remove(stringsPath());
    files.GetMounts()[u"td/"] = u"data.dat";
    LocalStrings strings;
    const base::WString caption = strings.get(u"game_caption");
    const base::WString missing = strings.get(u"new_key");
    // The file manager is shared by the whole process, so the mount is removed before the checks,
    // and later tests do not read td/ from this pack.
    files.GetMounts().clear();
    EXPECT_EQ(caption, u"Glimmerholt");
    EXPECT_EQ(missing, u"???");
    EXPECT_FALSE(std::filesystem::exists(stringsPath())) << "no loose file is made beside the pack";
}

}  // namespace
