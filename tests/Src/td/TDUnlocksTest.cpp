/*
 * Checks which items a level has unlocked and which it announces as new, from lines of the form
 * episode;level;ids. A helper writes the text to a file in a temporary folder and builds the
 * object under test on a fake map. The tests then change the episode, level or mode on that map
 * and ask the same object again, so its answers have to follow the map's current state.
 */
#include "support/LogCapture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDUnlocks.h"

#include "ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int>;

// "td/unlocks.csv" under a data root that is the current directory.
struct UnlocksFile {
    test::TempDir root;
    // The current directory is set before the constructor body runs, which lets the object find
    // the file by its relative path.
    test::ScopedCurrentDirectory cwd{root.Path()};
    test::FakeMap map;

    // The file is written first, so it is there whenever the object reads it.
    explicit UnlocksFile(const std::string& text) {
        root.Write("td/unlocks.csv", text);
        unlocks = std::make_unique<TDUnlocks>(&map);
    }
    // The level being played.
    TDUnlocks& At(int episode, int level, int mode = 0) {
        map.episode = episode;
        map.level = level;
        map.mode = mode;
        return *unlocks;
    }

    // Declared last and so destroyed first, while the map it points to still exists.
    std::unique_ptr<TDUnlocks> unlocks;
};

TEST(TDUnlocks, LinesAreCleanedBeforeTheyAreSplit) {
    struct Case {
        const char* text;
        Ids unlockedAtZero;
        Ids announcedAtZero;
    };
    // A line may lack its third field, as in "0;0", and then unlocks nothing. In the repeated
    // level, 5 stays unlocked though only 6 is announced.
    const Case cases[] = {
        {"0;0;5,6\n", {5, 6}, {5, 6}},
        {" 0 ; 0 ; 5 , 6 ", {5, 6}, {5, 6}},
        {"\t0;0;5,6\t\n", {5, 6}, {5, 6}},
        {"0;0;5,6\r\n0;1;7\r\n", {5, 6}, {5, 6}},  // CRLF, and no blank line replaces episode 0, level 0
        {"0;0;5,,6,\n\n\n", {5, 6}, {5, 6}},
        {"0;0;\n", {}, {}},
        {"0;0\n", {}, {}},
        {"0;0;5\n0;0;6\n", {5, 6}, {6}},  // a repeated level: the later line wins, the cumulative list goes on
        {"0;0;x,5\n", {0, 5}, {0, 5}},    // a non-number reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UnlocksFile f(c.text);
        TDUnlocks& unlocks = f.At(0, 0);
        EXPECT_EQ(unlocks.getNewUnlocks(), c.announcedAtZero);
        // Ids 0 to 9 are tried one by one, so an id unlocked by mistake fails as well as a missing
        // one.
        for (int id = 0; id < 10; ++id) {
            const bool expected =
                std::find(c.unlockedAtZero.begin(), c.unlockedAtZero.end(), id) != c.unlockedAtZero.end();
            EXPECT_EQ(unlocks.isUnlockedInLevel(id), expected) << id;
        }
    }
}

TEST(TDUnlocks, ItemsComeWithTheirLevelAndStay) {
    // Episodes order before levels: 1;0 comes after 0;2 and inherits 1, 2 and 3 from episode 0.
    UnlocksFile f("0;0;1,2\n0;1;\n0;2;3\n1;0;4\n");
    EXPECT_FALSE(f.At(0, 1).isUnlockedInLevel(3));
    EXPECT_TRUE(f.At(0, 1).isUnlockedInLevel(2));
    EXPECT_TRUE(f.At(0, 2).isUnlockedInLevel(3));
    EXPECT_TRUE(f.At(1, 0).isUnlockedInLevel(3));
    EXPECT_TRUE(f.At(1, 0).isUnlockedInLevel(4));
    EXPECT_EQ(f.At(0, 2).getNewUnlocks(), Ids{3});
    EXPECT_EQ(f.At(0, 1).getNewUnlocks(), Ids{});
    EXPECT_EQ(f.At(1, 0).getNewUnlocks(), Ids{4});
}

TEST(TDUnlocks, LevelWithoutALineHasWhatCameBeforeAndAnnouncesNothing) {
    UnlocksFile f("0;0;1\n0;3;2\n2;0;3\n");
    EXPECT_TRUE(f.At(0, 2).isUnlockedInLevel(1));
    EXPECT_FALSE(f.At(0, 2).isUnlockedInLevel(2));
    // Episode 1 has no line at all, so its level 5 falls back to 0;3, which gives items 1 and 2;
    // item 3 waits for 2;0.
    EXPECT_TRUE(f.At(1, 5).isUnlockedInLevel(2));
    EXPECT_FALSE(f.At(1, 5).isUnlockedInLevel(3));
    EXPECT_EQ(f.At(1, 5).getNewUnlocks(), Ids{});
}

TEST(TDUnlocks, MinusOneUnlocksEverything) {
    UnlocksFile f("0;0;-1\n");
    EXPECT_TRUE(f.At(0, 0).isUnlockedInLevel(12345));
    EXPECT_TRUE(f.At(3, 7).isUnlockedInLevel(1));
    // The -1 is announced as it stands, not expanded into a list of ids.
    EXPECT_EQ(f.At(0, 0).getNewUnlocks(), Ids{-1});
}

TEST(TDUnlocks, HardcoreHasEverythingAndAnnouncesOnlyAtTheVeryStart) {
    UnlocksFile f("0;0;1\n0;1;2\n");
    EXPECT_TRUE(f.At(0, 0, 3).isUnlockedInLevel(99));
    // Mode 3 takes neither answer from the file: 99 is not in it, and 36 to 38 replace the 1 of
    // its first line. Only episode 0, level 0 announces them.
    EXPECT_EQ(f.At(0, 0, 3).getNewUnlocks(), (Ids{36, 37, 38}));
    EXPECT_EQ(f.At(0, 1, 3).getNewUnlocks(), Ids{});
    EXPECT_EQ(f.At(1, 0, 3).getNewUnlocks(), Ids{});
}

TEST(TDUnlocks, ProgressUnlocksWhatTheBestLevelReached) {
    UnlocksFile f("0;0;1\n0;2;2\n1;0;3\n");
    test::ProfilesFolder files;
    f.map.levelCounts = {{0, 3}, {1, 3}};
    f.map.unlockedEpisodes = {0};
    PlayerProfile profile(&f.map, &files.profiles);
    f.map.profile = &profile;

    EXPECT_TRUE(f.unlocks->isUnlockedByProgress(1));
    EXPECT_FALSE(f.unlocks->isUnlockedByProgress(2));
    TDLevelResult won;
    won.stars = 2;
    profile.saveLevelResult(0, 2, 0, won);
    EXPECT_TRUE(f.unlocks->isUnlockedByProgress(2));
    // Winning the last of the three levels in episode 0 is not enough for item 3, which belongs to
    // 1;0. It comes once the map lists episode 1 as unlocked, and that list is read again at the
    // next question.
    EXPECT_FALSE(f.unlocks->isUnlockedByProgress(3));
    f.map.unlockedEpisodes = {0, 1};
    EXPECT_TRUE(f.unlocks->isUnlockedByProgress(3));
}

TEST(TDUnlocks, BadLinesAndAMissingFileAreLogged) {
    {
        test::CaptureMainLog().Clear();
        // The second line has a single field and is skipped with one log entry; the line after it
        // still counts.
        UnlocksFile f("0;0;1\n7\n0;1;2\n");
        EXPECT_TRUE(f.At(0, 1).isUnlockedInLevel(2));
        ASSERT_EQ(test::CaptureMainLog().text.size(), 1u);
        EXPECT_NE(test::CaptureMainLog().text[0].find("line 2"), std::string::npos);
    }
    test::TempDir empty;
    test::ScopedCurrentDirectory cwd(empty.Path());
    test::FakeMap map;
    test::CaptureMainLog().Clear();
    TDUnlocks unlocks(&map);
    // Without a file nothing is unlocked, and one line is logged in all, even after a question.
    EXPECT_FALSE(unlocks.isUnlockedInLevel(1));
    EXPECT_EQ(test::CaptureMainLog().text.size(), 1u);
}

}  // namespace
