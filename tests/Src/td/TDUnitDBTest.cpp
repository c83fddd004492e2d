/*
 * Checks how the text of the tower, unit and ammunition sheets becomes a registry of records that
 * can be looked up by id. The text is turned into one XML document with an element for each sheet,
 * and the registry is built from that document. A small helper feeds the text in directly, one
 * test goes through a sheet file on disk, and the last two tests cover the spell and setup sheets,
 * which have readers of their own. Tests that look at the captured log share it, so they clear it
 * before they build a registry.
 */
#include "td/data/TDUnitDB.h"

#include "support/LogCapture.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDEpisodeInfo.h"
#include "td/data/TDSpellTable.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

// A registry from the three sheets' texts, as the level start builds it.
struct Sheets {
    // The registry is built in the body, after the loop, because it needs the three sheet elements
    // filled in. An empty text still gets its element, so a test can pass "" for a sheet it does
    // not use.
    Sheets(const char* towers, const char* units, const char* ammo) {
        tinyxml2::XMLElement* data = doc.NewElement("data");
        doc.InsertEndChild(data);
        const char* texts[][2] = {{"towers", towers}, {"units", units}, {"ammo", ammo}};
        for (const auto& [name, text] : texts) {
            tinyxml2::XMLElement* sheet = doc.NewElement(name);
            data->InsertEndChild(sheet);
            csvTextToXml(text, sheet);
        }
        db = std::make_unique<TDUnitDB>(data);
    }
    // Declared before the registry and so destroyed after it. Tests can also read the raw rows
    // from it, beside the records made from them.
    tinyxml2::XMLDocument doc;
    std::unique_ptr<TDUnitDB> db;
};

TEST(TDUnitDBTest, CellsAreReadAsTheSheetWritesThem) {
    // Only semicolons separate cells, so the comma in 0,5 or a,b does not shift the columns after
    // it.
    Sheets sheets("id;strength;r,x;special;cooldown;r;cost;speed\n10000;0,5;3;a,b;1;100;10;-1\n", "", "");
    const TDUnitProto* tower = sheets.db->find(10000);
    ASSERT_NE(tower, nullptr);
    EXPECT_FLOAT_EQ(tower->strength, 0.5f);  // decimal comma
    EXPECT_EQ(tower->special, "a.b");        // every comma of a data row becomes a point
    const tinyxml2::XMLElement* row = sheets.doc.RootElement()->FirstChildElement("towers")->FirstChildElement();
    EXPECT_STREQ(row->Attribute("r,x"), "3");  // the header keeps its comma
}

TEST(TDUnitDBTest, FlagsFollowTheirOwnRules) {
    // Row 1 holds air 2, regen 2, debufftower 0,5, ice true and an empty stone; row 2 holds 1, 0,
    // 0, false and 1. The cooldown column has to stay: a unit with regen and no cooldown is
    // refused, and find(1) would return null.
    Sheets sheets(
        "", "id;health;speed;cooldown;air;regen;debufftower;ice;stone\n1;1;1;1;2;2;0,5;true;\n2;1;1;1;1;0;0;false;1\n",
        "");
    const TDUnitProto* a = sheets.db->find(1);
    const TDUnitProto* b = sheets.db->find(2);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->air);  // only the integer 1 flies
    EXPECT_TRUE(b->air);
    EXPECT_TRUE(a->regen);
    EXPECT_FALSE(b->regen);
    EXPECT_TRUE(a->debufftower);  // read as a float
    EXPECT_TRUE(a->ice);
    EXPECT_FALSE(a->stone);
    EXPECT_FALSE(b->ice);
    EXPECT_TRUE(b->stone);
}

TEST(TDUnitDBTest, FillColorDependsOnTheColumnAndTheDigits) {
    // Without the column the colour is opaque white, while an empty cell under an existing column
    // gives 0.
    Sheets noColumn("", "id;health;speed\n1;1;1\n", "");
    EXPECT_EQ(noColumn.db->find(1)->fillColor, 0xFFFFFFFFu);
    // Each character shifts the value left by four bits and a hex digit then fills the low four.
    // In row 4 the leading 12 is pushed out of the 32 bits. In row 5 the value goes 0xF, 0xFF,
    // 0xFF0 at the Z, then 0xFF00. The # of row 3 only shifts a zero.
    Sheets withColumn(
        "", "id;health;speed;fillColor\n1;1;1;\n2;1;1;ff00ff00\n3;1;1;#ff00ff00\n4;1;1;12ff00ff00\n5;1;1;FfZ0\n", "");
    EXPECT_EQ(withColumn.db->find(1)->fillColor, 0u);
    EXPECT_EQ(withColumn.db->find(2)->fillColor, 0xFF00FF00u);
    EXPECT_EQ(withColumn.db->find(3)->fillColor, 0xFF00FF00u);
    EXPECT_EQ(withColumn.db->find(4)->fillColor, 0xFF00FF00u);  // only the last eight digits survive
    EXPECT_EQ(withColumn.db->find(5)->fillColor, 0xFF00u);      // other characters add nothing but still shift
}

TEST(TDUnitDBTest, TierRowsNestUnderTheirBaseRow) {
    Sheets sheets(
        "parent;id;levelid;strength;cooldown;r;cost;speed\n"
        ";10000;0;1;1;100;10;-1\n"
        "10000;10001;1;1;1;100;10;-1\n"
        "10000;10002;2;1;1;100;10;-1\n"
        "55;10100;3;1;1;100;10;-1\n"      // no such row: a record of its own
        "10001;10200;4;1;1;100;10;-1\n",  // parents are only top-level rows
        "", "");
    const auto towers = sheets.db->towers();
    // Three base records remain from six rows: 10001 and 10002 have moved into the tiers of 10000.
    // 10200 stays on its own because its parent 10001 is itself a tier.
    ASSERT_EQ(towers.size(), 3u);
    EXPECT_EQ(towers[0]->id, 10000);
    ASSERT_EQ(towers[0]->tiers.size(), 2u);
    EXPECT_EQ(towers[0]->tiers[1]->id, 10002);
    EXPECT_EQ(towers[1]->id, 10100);
    EXPECT_EQ(towers[2]->id, 10200);
    // Pointers are compared, not ids: a lookup by a tier's id must return the very object nested
    // under the base, not a copy.
    EXPECT_EQ(sheets.db->find(10002), towers[0]->tiers[1].get());
    EXPECT_EQ(sheets.db->findTower(10002), towers[0]->tiers[1].get());
}

TEST(TDUnitDBTest, BlankLinesOfACrlfSheetAreNoRecords) {
    Sheets sheets("", "id;health;speed;psd\r\n\r\n5;1;1;orc\r\n \t\r\n6;1;1;elf\r\n\r\n", "");
    ASSERT_EQ(sheets.db->records().size(), 2u);
    EXPECT_EQ(sheets.db->find(0), nullptr);  // no phantom record with id 0
    EXPECT_EQ(sheets.db->find(6)->psd, "elf");
}

TEST(TDUnitDBTest, EarlierSheetsShadowLaterOnes) {
    // Units are searched before towers, towers before ammunition.
    Sheets sheets("id;strength;cooldown;r;cost;speed\n7;1;1;100;2;-1\n", "id;health;speed;cost\n7;1;1;1\n",
                  "id;cost\n7;3\n8;4\n");
    // Id 7 stands in all three sheets with costs 1, 2 and 3, so the cost tells which sheet
    // answered. findTower skips the unit and gives 2; id 8 exists only as ammunition and is still
    // found.
    EXPECT_EQ(sheets.db->find(7)->cost, 1.0f);
    EXPECT_EQ(sheets.db->findTower(7)->cost, 2.0f);
    EXPECT_EQ(sheets.db->find(8)->cost, 4.0f);
    EXPECT_EQ(sheets.db->find(9), nullptr);
}

TEST(TDUnitDBTest, TierResolution) {
    // Base 1 has tiers at levels 1 and 3, with a gap at 2, and base 2 has none.
    Sheets sheets("", "parent;id;levelid;health;speed\n;1;0;1;1\n1;11;1;1;1\n1;12;3;1;1\n;2;0;1;1\n", "");
    const TDUnitProto& base = *sheets.db->find(1);
    struct Case {
        int tier;
        int expectedId;
    } cases[] = {{0, 1}, {1, 11}, {3, 12}, {2, 12}, {-1, 12}};
    // resolveTier always yields a record: 0 gives the base, and a level that no tier has, such as
    // 2 or -1, ends at id 12, the last tier. findTierByLevelId is the strict lookup and returns
    // null for the same gap at 2.
    for (const Case& c : cases) {
        EXPECT_EQ(base.resolveTier(c.tier).id, c.expectedId) << c.tier;
    }
    EXPECT_EQ(sheets.db->find(2)->resolveTier(4).id, 2);  // no tiers: the base record
    EXPECT_EQ(base.findTierByLevelId(3)->id, 12);
    EXPECT_EQ(base.findTierByLevelId(0), &base);
    EXPECT_EQ(base.findTierByLevelId(2), nullptr);
}

TEST(TDUnitDBTest, CopyKeepsItsOwnDropChanceAndAddonsText) {
    // The doubled and the trailing slash in dot//aim/ must not add empty names to the list.
    Sheets sheets("", "parent;id;health;speed;cost;dropChance;addons\n;1;1;1;40;50;dot//aim/\n1;11;1;1;5;0;\n", "");
    const TDUnitProto& source = *sheets.db->find(1);
    EXPECT_EQ(source.addonList, (std::vector<std::string>{"dot", "aim"}));
    TDUnitProto copy;
    // The copy takes the cost and the parsed addon list but not the drop chance of 50, the addons
    // text or the tier 11. Code that needs one of those has to read it from the source record.
    copy.copyFrom(source);
    EXPECT_EQ(copy.cost, 40.0f);
    EXPECT_EQ(copy.dropChance, 0);
    EXPECT_EQ(copy.addons, "");
    EXPECT_EQ(copy.addonList, source.addonList);
    EXPECT_TRUE(copy.tiers.empty());
}

TEST(TDUnitDBTest, DanglingReferencesAreDefused) {
    // Tower 10000 names ammunition 4040, which no sheet has. Unit 5 names 3100, which exists, and
    // unit 6 names 900, which does not.
    Sheets sheets("id;strength;cooldown;r;cost;speed;ammoid\n10000;1;1;100;10;-1;4040\n",
                  "id;health;speed;cooldown;summon;ammoid\n5;1;1;1;1;3100\n6;1;1;1;1;900\n", "id\n3100\n");
    EXPECT_TRUE(sheets.db->find(5)->summon);
    EXPECT_FALSE(sheets.db->find(6)->summon);  // its summon record does not exist
    TDUpgrades none;
    // Asking for the absent id 4040 itself gives null, but the tower that refers to it can still
    // be built: a dangling ammoid does not make the tower unusable.
    EXPECT_EQ(sheets.db->makeUpgradedProto(4040, none, {}, {}), nullptr);
    ASSERT_NE(sheets.db->makeUpgradedProto(10000, none, {}, {}), nullptr);
}

// A row of each sheet that the simulation cannot run with is refused; a price below 0 is raised to 0.
// Either way one log line names the sheet, the row and the column.
TEST(TDUnitDBTest, FaultyRowsAreLoggedAndRefusedOrClamped) {
    // Each case fills exactly one sheet with a single row of id 1. A number must use up its whole
    // cell, so 12abc and 6O, with a letter O, are refused rather than read as 12 and 6. The cost
    // is compared only for kept rows: -1000000 becomes 0, while a tierCost of -5 leaves the cost
    // of 10 alone.
    const struct {
        const char* towers;
        const char* units;
        const char* ammo;
        bool kept;
        const char* column;
        float cost;
    } cases[] = {
        {"", "id;health;speed\n1;30;fast\n", "", false, "speed", 0.0f},
        {"", "id;health;speed\n1;30;12abc\n", "", false, "speed", 0.0f},
        {"", "id;health;speed;ice\n1;30;10;x\n", "", false, "ice", 0.0f},
        {"", "id;health\n1;30\n", "", false, "speed", 0.0f},
        {"", "id;health;speed\n1;0;10\n", "", false, "health", 0.0f},
        {"", "id;health;speed\n1;-3;10\n", "", false, "health", 0.0f},
        {"", "id;health;speed\n1;30;0\n", "", false, "speed", 0.0f},
        {"", "id;health;speed\n1;30;-5\n", "", false, "speed", 0.0f},
        {"", "id;health;speed;regen\n1;30;10;1\n", "", false, "cooldown", 0.0f},
        {"", "id;health;speed;cost\n1;30;10;-1000000\n", "", true, "cost", 0.0f},
        {"id;strength;cooldown;r;cost;speed\n1;5;0;200;10;300\n", "", "", false, "cooldown", 0.0f},
        {"id;strength;cooldown;r;cost;speed\n1;5;1;0;10;300\n", "", "", false, "r", 0.0f},
        {"id;strength;cooldown;r;cost;speed\n1;5;1;200;10;0\n", "", "", false, "speed", 0.0f},
        {"id;strength;cooldown;r;cost;speed\n1;5;1;200;-1000000;300\n", "", "", true, "cost", 0.0f},
        {"id;strength;cooldown;r;cost;speed;tierCost\n1;5;1;200;10;300;-5\n", "", "", true, "tierCost", 10.0f},
        {"id;strength;cooldown;r;speed\n1;5;1;200;300\n", "", "", false, "cost", 0.0f},
        {"id;strength;cooldown;r;cost;goldIncome\n1;-1;0;200;10;5\n", "", "", false, "cooldown", 0.0f},
        {"", "", "id;r\n1;6O\n", false, "r", 0.0f},
    };
    test::LogLines& log = test::CaptureMainLog();
    for (const auto& c : cases) {
        log.Clear();
        const Sheets sheets(c.towers, c.units, c.ammo);
        const TDUnitProto* record = sheets.db->find(1);
        const std::string what = std::string(c.towers) + c.units + c.ammo;
        EXPECT_EQ(record != nullptr, c.kept) << what;
        if (record != nullptr) {
            EXPECT_EQ(record->cost, c.cost) << what;
        }
        // The one text that is not empty names the sheet expected in the message. The row is 2
        // because the header counts as row 1.
        const std::string sheet = *c.towers != '\0' ? "towers" : (*c.units != '\0' ? "units" : "ammo");
        const std::string expected = "data sheet " + sheet + ", row 2 (id 1), column \"" + c.column + "\"";
        // This has to stop the test, since front() on an empty log would be undefined.
        ASSERT_FALSE(log.text.empty()) << what;
        EXPECT_NE(log.text.front().find(expected), std::string::npos) << log.text.front() << " for " << what;
    }
}

TEST(TDUnitDBTest, TheLogLineOfASheetFileNamesTheFileAndItsLine) {
    test::TempDir root;
    test::ScopedCurrentDirectory cwd{root.Path()};
    root.Write("td/units_sheet.csv", "id;health;speed\n\n1;30;10\n2;30;0\n");
    test::LogLines& log = test::CaptureMainLog();
    log.Clear();
    tinyxml2::XMLDocument doc;
    buildDataSheetsDocument(doc);
    const TDUnitDB db(doc.RootElement());
    EXPECT_NE(db.find(1), nullptr);
    EXPECT_EQ(db.find(2), nullptr);
    // Only the units file exists here, so a single line also shows that the absent sheets add none
    // of their own.
    ASSERT_EQ(log.text.size(), 1u);
    EXPECT_NE(log.text[0].find("data sheet td/units_sheet.csv, row 4 (id 2), column \"speed\""), std::string::npos)
        << log.text[0];
}

TEST(TDUnitDBTest, SoundRowsPassTheChecksSilently) {
    test::LogLines& log = test::CaptureMainLog();
    log.Clear();
    // A boost tower neither fires nor pays: it needs no cooldown; a beam tower hits at once (-1); an
    // ammunition or a spell needs neither range nor speed; an empty cell is the column's default.
    const Sheets sheets(
        "id;strength;cooldown;r;cost;speed;boostTower;aimed\n1;-1;0;320;160;25;1;true\n2;10;4,5;260;170;-1;;0\n",
        "id;health;speed;cost;regen;cooldown\n3;30;10;0;1;3\n", "id;r;speed\n4;0;0\n");
    for (int id : {1, 2, 3, 4}) {
        EXPECT_NE(sheets.db->find(id), nullptr) << id;
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.text.empty()) << log.text.front();
}

TEST(TDUnitDBTest, AFaultyTierIsRefusedAloneAndAFaultyBaseTakesItsTiers) {
    const Sheets sheets(
        "parent;id;levelid;strength;cooldown;r;cost;speed\n"
        ";1;0;5;1;200;10;300\n"
        "1;2;1;5;0;200;10;300\n"  // no reload time
        "1;3;2;5;1;200;10;300\n"
        ";4;0;5;1;0;10;300\n"  // no range
        "4;5;1;5;1;200;10;300\n",
        "", "");
    ASSERT_NE(sheets.db->find(1), nullptr);
    // Losing tier 2 leaves no hole in the list: id 3 moves up to index 0 and keeps its own
    // levelid.
    ASSERT_EQ(sheets.db->find(1)->tiers.size(), 1u);
    EXPECT_EQ(sheets.db->find(1)->tiers[0]->id, 3);
    EXPECT_EQ(sheets.db->find(2), nullptr);
    EXPECT_EQ(sheets.db->find(4), nullptr);
    // Row 5 is sound by itself but goes with its refused base. That differs from a parent id that
    // no row has, where the row becomes a base record of its own.
    EXPECT_EQ(sheets.db->find(5), nullptr);
}

TEST(TDUnitDBTest, SpellSheetRows) {
    TDSpellTable table;
    table.loadFromText(
        "#;3000;a;b;9\r\n"
        "meteor;3000;spells/meteor;spells/meteor_off;0\r\n"
        "\r\n"
        "#frost;3001;spells/frost;spells/frost_off;1\r\n"
        "broken;7777;x;y;2\r\n");
    // The last column is the key for find. Without a registry the record ids are not checked, so
    // the row with 7777 counts too, and "#frost" is a normal row because more than the "#" stands
    // in its first cell.
    ASSERT_EQ(table.entries().size(), 3u);
    EXPECT_EQ(table.find(9), nullptr);  // the lone "#" row is a comment
    EXPECT_EQ(table.find(1)->protoId, 3001);
    EXPECT_EQ(table.find(0)->iconInactivePath, "spells/meteor_off");

    Sheets sheets("", "", "id\n3000\n3001\n");
    // Given a registry, the table drops the row whose record 7777 does not exist. The count of 1
    // also shows that loading again replaces the earlier entries.
    table.loadFromText("meteor;3000;a;b;0\nbroken;7777;x;y;2\n", sheets.db.get());
    EXPECT_EQ(table.entries().size(), 1u);
    EXPECT_EQ(table.find(2), nullptr);
}

TEST(TDUnitDBTest, SetupSheetRows) {
    std::map<int, TDEpisodeInfo> episodes;
    readSetupSheet("0;4;4;0;1\r\n1;4;3;8;1;\n-1;9;9;9;9\n2;1;1\n1 ; 5 ; 2 ; 9 ; 0\n", episodes);
    // The size is checked first because operator[] on a map inserts a missing key. Episodes -1 and
    // 2 are left out, the first for its negative number and the second for having three fields
    // instead of five.
    ASSERT_EQ(episodes.size(), 2u);
    EXPECT_EQ(episodes[0].levelCount, 4);
    EXPECT_EQ(episodes[1].levelCount, 5);  // the later row wins; the one with six fields is ignored
    EXPECT_EQ(episodes[1].starsToUnlock, 9);
}

}  // namespace
