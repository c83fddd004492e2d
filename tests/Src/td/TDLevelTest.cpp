/*
 * Loads level documents from text and checks what TDLevel keeps, corrects, leaves out or refuses.
 * One sample document holds deliberate oddities, such as unusual element names, unknown ids and
 * unplayable waves. Registry supplies the units and towers against which the ids are judged. The
 * fixture loads the sample before each of its tests, while the load tests alter one part of it and
 * expect either a failure that leaves the level empty or a particular renumbering. The last tests
 * call the text and path helpers directly, without a level.
 */
#include "td/data/TDLevel.h"

#include "support/LogCapture.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDUnitDB.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <regex>

namespace {

// Spawn 1 -> 2 -> goal 3, with a second spawn 4 joined to 2, and an island point 9.
const char* kLevel = R"(<map>
  <li>C:/art/td/data/level_03/level.psd</li>
  <budget> 300 gold</budget>
  <points>
    <point id="1" x="-40" y="384"><property name="spawn" value="1"/></point>
    <point id="2" x="500" y="300"><property name="upper" value="1"/></point>
    <node id="3" x="1060" y="420"><property name="goal" value="1"/></node>
    <point id="4" x="500" y="-40"><property name="spawn" value="1"/></point>
    <point id="9" x="900" y="700"/>
  </points>
  <links>
    <link sid="1" eid="2" anchor_x="230" anchor_y="330"/>
    <link sid="2" eid="3" anchor_x="800" anchor_y="300"/>
    <edge sid="4" eid="2" anchor_x="500" anchor_y="100"/>
  </links>
  <spots>
    <decoration/>
    <spot x="400" y="220">
      <property name="cost_gold" value="0"/><property name="cost_real" value="0"/><property name="type" value="1"/>
      <property name="radius_mult" value="1.2"/><property name="damage_mult" value="1"/>
      <property name="income_mult" value="1"/>
    </spot>
    <place x="600" y="380"><property name="cost_gold" value="120.9"/><property name="type" value="7"/>
      <property name="tower_id" value="10000"/></place>
    <spot x="700" y="250"><property name="tower_id" value="4242"/></spot>
  </spots>
  <waves timeout="2.9">
    <wave timeout="3" spawn="1" wipeAward="20" scale="0">
      <unit id="1" upgrade="1" x="0" y="-65"/><unit id="2" x="45" y="0"/>
    </wave>
    <wave spawn="4" linked="0"><unit id="1" upgrade="1" x="0" y="-130"/></wave>
    <wave spawn="1"/>
    <wave spawn="-1" linked="x"><unit id="77"/><unit id="2"/></wave>
    <wave spawn="9"><unit id="1"/></wave>
    <wave spawn="55"><unit id="1"/></wave>
  </waves>
</map>)";

// A small unit database that knows units 1 and 2 and towers 10000 and 10001. The sample's unit 77
// and tower 4242 are absent on purpose, to show how unknown ids are treated.
struct Registry {
    Registry() {
        tinyxml2::XMLElement* data = doc.NewElement("data");
        doc.InsertEndChild(data);
        tinyxml2::XMLElement* units = doc.NewElement("units");
        tinyxml2::XMLElement* towers = doc.NewElement("towers");
        data->InsertEndChild(units);
        data->InsertEndChild(towers);
        // Both tables must be filled before the database is built from their parent element. The
        // first tower has an empty parent field, and the second names the first as its parent.
        csvTextToXml("id;health;speed\n1;10;10\n2;10;10\n", units);
        csvTextToXml("parent;id;strength;cooldown;r;cost;speed\n;10000;1;1;100;10;-1\n10000;10001;1;1;100;10;-1\n",
                     towers);
        db = std::make_unique<TDUnitDB>(data);
    }
    // Declared before the database, so it is destroyed after it, and the elements the database was
    // built from live at least as long.
    tinyxml2::XMLDocument doc;
    std::unique_ptr<TDUnitDB> db;
};

class TDLevelTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may index the lists of a
    // level that did load.
    void SetUp() override { ASSERT_EQ(level.loadFromText(kLevel, registry.db.get()), QV_OK); }
    // Stands before the level, which is loaded with a plain pointer to this database, so the
    // database outlives the level.
    Registry registry;
    TDLevel level;
};

// The sample mixes point with node and link with edge, and each counts in its place. Indexes
// follow the document, not the ids: index 1 holds point 2. Of the two spawn points, the first in
// the document is the one findSpawnPoint() returns.
TEST_F(TDLevelTest, GraphKeepsDocumentOrderWhateverTheElementNames) {
    ASSERT_EQ(level.points().size(), 5u);
    EXPECT_EQ(level.points()[2]->id, 3);
    EXPECT_EQ(level.points()[2]->x, 1060.0f);
    ASSERT_EQ(level.links().size(), 3u);
    EXPECT_EQ(level.links()[2]->sid, 4);
    EXPECT_EQ(level.links()[0]->anchorY, 330.0f);
    EXPECT_EQ(level.budget(), 300);
    EXPECT_EQ(level.picturePath(), "level_03/level.psd");
    EXPECT_EQ(level.findGoalPoint()->id, 3);
    EXPECT_EQ(level.findSpawnPoint()->id, 1);
    EXPECT_EQ(level.spawnPoints().size(), 2u);
    EXPECT_EQ(level.points()[1]->properties.getFloat("upper"), 1.0f);
}

// The decoration before the first spot is skipped, but once the list has begun the element name no
// longer matters: the later place element counts, which makes three spots.
TEST_F(TDLevelTest, SpotsStartAtTheFirstSpotElement) {
    ASSERT_EQ(level.spots().size(), 3u);
    // Both of its prices are 0, so it is open from the start; the next spot has a gold price and
    // stays closed.
    TDBuildSpot& free = *level.spots()[0];
    EXPECT_TRUE(free.open);
    EXPECT_EQ(free.type, 1);
    EXPECT_FLOAT_EQ(free.attributes.getFloat("radius_mult"), 1.2f);
    const TDBuildSpot& priced = *level.spots()[1];
    EXPECT_FALSE(priced.open);
    EXPECT_EQ(priced.costGold, 120);  // truncated
    EXPECT_EQ(priced.type, 0);        // 7 is no spot picture
    EXPECT_EQ(priced.towerId, 10000);
    EXPECT_EQ(priced.x, 600.0f);
    EXPECT_EQ(level.spots()[2]->towerId, 0);  // no tower record 4242
}

TEST_F(TDLevelTest, WavesAreReadAndUnplayableOnesLeftOut) {
    // Kept: the first two, and the one spawning at -1 without its unknown unit. Left out: the empty wave,
    // the wave whose spawn cannot reach the goal and the one whose spawn point does not exist.
    ASSERT_EQ(level.waves().size(), 3u);
    // A scale of 0 is replaced by 1, and a missing link reads as -1, which means the wave starts
    // on its own. In the second entry the missing upgrade becomes 0.
    const TDWaveProto& first = *level.waves()[0];
    EXPECT_EQ(first.timeout, 5);  // 3 + floor(2.9)
    EXPECT_EQ(first.scale, 1.0f);
    EXPECT_EQ(first.linked, -1);
    EXPECT_EQ(first.wipeAward, 20);
    ASSERT_EQ(first.entries.size(), 2u);
    EXPECT_EQ(first.entries[1]->unitId, 2);
    EXPECT_EQ(first.entries[1]->upgrade, 0);
    EXPECT_EQ(first.entries[1]->x, 45.0f);
    EXPECT_EQ(first.entries[1]->state, -1);
    EXPECT_EQ(first.entries[1]->wave, &first);
    EXPECT_EQ(level.waves()[1]->linked, 0);
    // The fourth wave of the document, third after the empty one is dropped. An unreadable link
    // becomes 0 rather than -1, so this wave is tied to the first instead of starting by itself.
    // Losing unit 77 does not cost the wave its place, since unit 2 remains.
    const TDWaveProto& third = *level.waves()[2];
    EXPECT_EQ(third.spawn, 1);   // -1: the first spawn point
    EXPECT_EQ(third.linked, 0);  // present but not a number
    ASSERT_EQ(third.entries.size(), 1u);
    EXPECT_EQ(third.entries[0]->unitId, 2);
    // The level keeps the fraction; only the sum stored in each wave uses the whole seconds.
    EXPECT_FLOAT_EQ(level.wavesTimeout(), 2.9f);
}

// Besides the three texts that are no level at all, each case damages one part of a document that
// otherwise loads, so the failure can be traced to that part. The patterns use [\s\S] because a
// dot does not match a line break.
TEST(TDLevelLoadTest, DocumentsTheGameCannotPlayFail) {
    const std::string good = kLevel;
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty text", ""},
        {"not XML", "<map><li>x</li>"},
        {"no map root", "<level/>"},
        {"no goal", std::regex_replace(good, std::regex("\"goal\""), "\"end\"")},
        {"no budget", std::regex_replace(good, std::regex("<budget>[^<]*</budget>"), "")},
        {"no links", std::regex_replace(good, std::regex("<links>[\\s\\S]*</links>"), "")},
        {"no playable wave", std::regex_replace(good, std::regex("<waves[\\s\\S]*</waves>"), "<waves><wave/></waves>")},
    };
    Registry registry;
    for (const Case& c : cases) {
        // A new level for each case: when it is still empty afterwards, the failed load has left
        // nothing behind, even where the points were in order and only the budget was missing.
        TDLevel level;
        EXPECT_EQ(level.loadFromText(c.xml, registry.db.get()), QV_FAIL) << c.what;
        EXPECT_TRUE(level.points().empty()) << c.what;
        EXPECT_TRUE(level.waves().empty()) << c.what;
    }
}

// The sample level with its waves replaced.
std::string withWaves(const std::string& waves) {
    // The pattern runs from the opening waves tag to the last closing one, so the argument must
    // bring its own waves element. A dollar sign in the argument would be taken as a regex
    // reference, not as text.
    return std::regex_replace(std::string(kLevel), std::regex("<waves[\\s\\S]*</waves>"), waves);
}

// Links count waves from 0 in document order and may go only one level deep: the target must
// exist, be playable and start on its own. A wave's timeout may not exceed an hour, alone or with
// the common one: 3000 and 1000 each pass, but their sum of 4000 seconds does not. The values 1e40
// and 1e999 are too large for a float and a double.
TEST(TDLevelLoadTest, WavesThatCouldNeverStartOrWaitForeverFailTheLevelWithALogLine) {
    // A unit the registry knows, so that no wave fails because of its contents and only the link,
    // spawn or timeout under test decides.
    const std::string u = R"(<u id="1" upgrade="1"/>)";
    const struct {
        const char* what;
        std::string waves;
        const char* logged;
    } cases[] = {
        {"every wave linked",
         "<waves><wave spawn=\"1\" linked=\"1\">" + u + "</wave><wave spawn=\"1\" linked=\"0\">" + u +
             "</wave></waves>",
         "none starts on its own"},
        {"linked to itself",
         "<waves><wave spawn=\"1\">" + u + "</wave><wave spawn=\"1\" linked=\"1\">" + u + "</wave></waves>",
         "linked itself"},
        {"linked to no wave",
         "<waves><wave spawn=\"1\">" + u + "</wave><wave spawn=\"1\" linked=\"5\">" + u + "</wave></waves>",
         "does not exist"},
        {"linked below zero",
         "<waves><wave spawn=\"1\">" + u + "</wave><wave spawn=\"1\" linked=\"-2\">" + u + "</wave></waves>",
         "does not exist"},
        {"linked to a wave left out",
         "<waves><wave spawn=\"1\">" + u + "</wave><wave spawn=\"9\">" + u + "</wave><wave spawn=\"1\" linked=\"1\">" +
             u + "</wave></waves>",
         "does not exist"},
        {"linked to a linked wave",
         "<waves><wave spawn=\"1\">" + u + "</wave><wave spawn=\"1\" linked=\"0\">" + u +
             "</wave><wave spawn=\"1\" linked=\"1\">" + u + "</wave></waves>",
         "linked itself"},
        {"infinite timeout", "<waves><wave spawn=\"1\" timeout=\"inf\">" + u + "</wave></waves>", "up to an hour"},
        {"timeout not a number", "<waves><wave spawn=\"1\" timeout=\"nan\">" + u + "</wave></waves>", "up to an hour"},
        {"timeout over an hour", "<waves><wave spawn=\"1\" timeout=\"3601\">" + u + "</wave></waves>", "up to an hour"},
        {"timeout overflowing", "<waves><wave spawn=\"1\" timeout=\"1e40\">" + u + "</wave></waves>", "up to an hour"},
        {"waves timeout infinite", "<waves timeout=\"1e999\"><wave spawn=\"1\">" + u + "</wave></waves>",
         "up to an hour"},
        {"both timeouts add up to over an hour",
         "<waves timeout=\"3000\"><wave spawn=\"1\" timeout=\"1000\">" + u + "</wave></waves>", "more than an hour"},
    };
    Registry registry;
    test::LogLines& log = test::CaptureMainLog();
    for (const auto& c : cases) {
        // The log is shared by all the cases. Without clearing it, a line from an earlier case
        // could satisfy a later one that expects the same words.
        log.Clear();
        TDLevel level;
        EXPECT_EQ(level.loadFromText(withWaves(c.waves), registry.db.get()), QV_FAIL) << c.what;
        EXPECT_TRUE(level.waves().empty()) << c.what;
        // One matching line is enough, since a load may log other things too, and only a fragment
        // is compared, so the rest of the wording can change.
        const bool logged = std::any_of(log.text.begin(), log.text.end(), [&](const std::string& line) {
            return line.find(c.logged) != std::string::npos;
        });
        EXPECT_TRUE(logged) << c.what;
    }
}

// Links are written in the document's numbering and must be converted to that of the kept waves.
// Here waves 0, 1 and 2 lose wave 0, so the link to 1 becomes 0; left as it was, it would point
// the last wave at itself.
TEST(TDLevelLoadTest, ALinkNamesItsWaveEvenWhenAnEarlierOneIsLeftOut) {
    const std::string u = R"(<u id="1" upgrade="1"/>)";
    Registry registry;
    TDLevel level;
    // The first wave cannot reach the goal; the third starts with the second, now the first kept.
    ASSERT_EQ(level.loadFromText(
                  withWaves("<waves timeout=\"3599\"><wave spawn=\"9\">" + u + "</wave><wave spawn=\"1\">" + u +
                            "</wave><wave spawn=\"4\" linked=\"1\" timeout=\"-1\">" + u + "</wave></waves>"),
                  registry.db.get()),
              QV_OK);
    ASSERT_EQ(level.waves().size(), 2u);
    EXPECT_EQ(level.waves()[0]->linked, -1);
    EXPECT_EQ(level.waves()[1]->linked, 0);
    // A wave without its own timeout adds 0 to the common 3599, which is still within the hour.
    // The last wave's -1 does not fail the level either.
    EXPECT_EQ(level.waves()[0]->timeout, 3599);
}

TEST(TDLevelLoadTest, MissingFileFails) {
    TDLevel level;
    // A null registry is acceptable in itself, as the next test shows, so the failure here comes
    // from the file.
    EXPECT_EQ(level.load(u"td/levels_normal/level_99_99.xml", nullptr), QV_FAIL);
}

TEST(TDLevelLoadTest, WithoutARegistryUnitIdsAreNotJudged) {
    TDLevel level;
    ASSERT_EQ(level.loadFromText(kLevel, nullptr), QV_OK);
    // Unit 77 stays beside unit 2, where the registry would have removed it. The wave's index is
    // unchanged, because empty waves and unreachable spawns are judged without a registry.
    EXPECT_EQ(level.waves()[2]->entries.size(), 2u);
}

// Only the end of the path counts, so a repeated td/data in the middle makes no difference. With a
// single part there is no folder to keep, and a leading slash is dropped.
TEST(TDLevelTextTest, PicturePathIsCutToItsLastTwoParts) {
    struct Case {
        const char* li;
        const char* expected;
    } cases[] = {
        {"C:/work/td/data/level_03/level.psd", "level_03/level.psd"},
        {"art/level_03/level.psd", "level_03/level.psd"},
        {"./level_01/level", "level_01/level"},
        {"x/td/data/a/td/data/level_02/l.psd", "level_02/l.psd"},
        {"level.psd", "level.psd"},
        {"/level.psd", "level.psd"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutLevelPicturePath(c.li), c.expected) << c.li;
    }
}

// Leading white space and one sign are accepted, and reading stops at the first character that is
// not a digit. Text without a number and a null pointer both give 0, and values beyond the int
// range stop at its limits. The lowest int is written as a subtraction because 2147483648 itself
// does not fit an int.
TEST(TDLevelTextTest, BudgetReadsLikeADecimalConversion) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{" \n 300", 300},
                 {"-25x", -25},
                 {"+7", 7},
                 {"abc", 0},
                 {"", 0},
                 {nullptr, 0},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(parseBudget(c.text), c.expected) << (c.text ? c.text : "null");
    }
    // The second argument is a fraction added to the budget: 300 with 0.1 gives 300 + 30 = 330.
    EXPECT_EQ(levelStartingGold(300, 0.1f), 330);
    EXPECT_EQ(levelStartingGold(255, 0.0f), 255);
}

// Arguments count from 0 and file names from 1, padded to two digits: indexes 1 and 11 give 02_12.
// The first argument picks the folder: 0 and 1 lead to the normal levels and 3 to the hardcore
// ones.
TEST(TDLevelTextTest, PathsCountFromOne) {
    EXPECT_EQ(levelDocumentPath(0, 0, 4), u"td/levels_normal/level_01_05.xml");
    EXPECT_EQ(levelDocumentPath(3, 0, 0), u"td/levels_hardcore/level_01_01.xml");
    EXPECT_EQ(routeCachePath(1, 1, 11), u"td/levels_normal/level_02_12.cache");
}

}  // namespace
