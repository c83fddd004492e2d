// The shipped campaign under sample/td: every sheet, level and table the game reads must load, route and
// agree with each other.

#include "Core/Base/Encoding.h"
#include "Core/File/ReadTextFile.h"
#include "support/LogCapture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDEpisodeInfo.h"
#include "td/data/TDLevel.h"
#include "td/data/TDRouteCacheFile.h"
#include "td/data/TDRoutes.h"
#include "td/data/TDSpellTable.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDUpgrades.h"
#include "td/data/TDXml.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace {

// The working directory, sheets, unit records and episode table are set up once and shared by all
// tests of the suite. Levels, route caches, spells and upgrades are loaded by the test that needs
// them.
class SampleCampaignTest : public ::testing::Test {
protected:
    // The order counts: the game's data paths are relative, such as td/unlocks.csv, so the sample
    // folder must be current before a sheet is opened, and the unit records are read from the root
    // element of the finished document.
    static void SetUpTestSuite() {
        sRoot = new test::ScopedCurrentDirectory(QV_SAMPLE);
        sSheets = new tinyxml2::XMLDocument;
        buildDataSheetsDocument(*sSheets);
        sDb = new TDUnitDB(sSheets->RootElement());
        loadSetupSheet(sEpisodes);
    }
    // Undone in the reverse order of the setup: the records go before the document they were read
    // from, and the working directory last.
    static void TearDownTestSuite() {
        delete sDb;
        delete sSheets;
        delete sRoot;
    }

    // Every level document of both modes with its mode, episode and level.
    struct LevelRef {
        // Mode is 1 for a normal level and 3 for a hardcore one; episode is a key of sEpisodes and
        // level counts from 0. File names count from 1, so mode 1, episode 0, level 0 is
        // td/levels_normal/level_01_01.xml.
        int mode, episode, level;
    };
    // The counts come from the setup sheet, not from a folder listing, so a level that the sheet
    // promises but the folder lacks shows up as a failed load.
    static std::vector<LevelRef> allLevels() {
        std::vector<LevelRef> levels;
        for (const auto& [episode, info] : sEpisodes) {
            for (int l = 0; l < info.levelCount; ++l) {
                levels.push_back({1, episode, l});
            }
            for (int l = 0; l < info.hardcoreLevelCount; ++l) {
                levels.push_back({3, episode, l});
            }
        }
        return levels;
    }
    // Used as the trace text inside the loops, so that a failure names the level document it
    // happened in.
    static std::string name(const LevelRef& ref) {
        return base::ToNarrowString(levelDocumentPath(ref.mode, ref.episode, ref.level));
    }

    // Pointers rather than objects, so that no directory is changed and no sheet read before
    // SetUpTestSuite runs.
    static inline test::ScopedCurrentDirectory* sRoot = nullptr;
    static inline tinyxml2::XMLDocument* sSheets = nullptr;
    static inline TDUnitDB* sDb = nullptr;
    static inline std::map<int, TDEpisodeInfo> sEpisodes;
};

// The shared sheets were loaded before the log was cleared, so a second set is built here while
// the log is being captured. Each line it logs becomes a failure carrying its own text.
TEST_F(SampleCampaignTest, TheShippedSheetsPassTheirChecksWithoutALogLine) {
    test::LogLines& log = test::CaptureMainLog();
    log.Clear();
    tinyxml2::XMLDocument sheets;
    buildDataSheetsDocument(sheets);
    const TDUnitDB db(sheets.RootElement());
    for (const std::string& line : log.text) {
        ADD_FAILURE() << line;
    }
    // A silent load must also be a full one: both builds have to end with the same number of
    // records.
    EXPECT_EQ(db.records().size(), sDb->records().size());
}

TEST_F(SampleCampaignTest, SheetsHoldTheTowerLinesOfTheIconTable) {
    const auto towers = sDb->towers();
    ASSERT_EQ(towers.size(), 4u);
    for (size_t line = 0; line < 4; ++line) {
        // The third line, for example, has base 30000 and the tiers 30001, 30002, 30100 and 30200,
        // in this order.
        const int base = 10000 * static_cast<int>(line + 1);
        EXPECT_EQ(towers[line]->id, base);
        std::vector<int> ids;
        for (const auto& tier : towers[line]->tiers) {
            ids.push_back(tier->id);
        }
        EXPECT_EQ(ids, (std::vector<int>{base + 1, base + 2, base + 100, base + 200})) << base;
    }
    for (const auto& record : sDb->records()) {
        const TDUnitProto* rows[] = {record.get()};
        for (const TDUnitProto* row : rows) {
            EXPECT_GT(row->fps, 0.0f) << row->id;
            for (const auto& tier : row->tiers) {
                EXPECT_GT(tier->fps, 0.0f) << tier->id;
                // Either kind of picture will do, but a tier with neither fails.
                EXPECT_FALSE(tier->psd.empty() && tier->img.empty()) << tier->id;
            }
        }
    }
    for (const auto& tower : towers) {
        for (const TDUnitProto* r : {tower.get(), tower->tiers[0].get(), tower->tiers[3].get()}) {
            // A row with negative strength is let off; from 0 upwards its ammoid must lead to a
            // record.
            if (r->strength >= 0.0f) {
                EXPECT_NE(sDb->find(r->ammoid), nullptr) << r->id;
            }
        }
    }
}

// Gathers the names of the abilities set on any record, so one unit carrying an ability is enough
// for it to count. Only the records themselves are looked at, not their tiers.
TEST_F(SampleCampaignTest, EveryUnitAbilityAppears) {
    std::set<std::string> seen;
    std::set<int> ids;
    for (const auto& record : sDb->records()) {
        ids.insert(record->id);
        const TDUnitProto& u = *record;
        // Most rows copy a flag, but explode is taken from a positive explodeStr, and air counts
        // only on records of type 0.
        const std::pair<const char*, bool> flags[] = {
            {"haste_buff", u.haste_buff}, {"fire_dmg_only", u.fire_dmg_only}, {"explode", u.explodeStr > 0},
            {"debufftower", u.debufftower}, {"poisonImmun", u.poisonImmun}, {"regen", u.regen},
            {"raiseDead", u.raiseDead}, {"invisible", u.invisible}, {"invisibleArea", u.invisibleArea},
            {"blocktower", u.blocktower}, {"healer", u.healer}, {"commander", u.commander}, {"summon", u.summon},
            {"carrier", u.carrier}, {"straight", u.straight}, {"ice", u.ice}, {"stone", u.stone},
            {"air", u.air && u.type == 0}};
        for (const auto& [flag, set] : flags) {
            if (set) {
                seen.insert(flag);
            }
        }
    }
    // The number of rows in the table above: seen is a set of their names, so a new row must raise
    // this number too.
    EXPECT_EQ(seen.size(), 18u);
    for (int required : {0, 11, 39, 36, 37, 38, 2001, 2002, 2003, 3000, 3001, 3002, 3003, 3004}) {
        EXPECT_TRUE(ids.count(required)) << required;
    }
    const TDUnitProto* boost = sDb->find(3004);
    EXPECT_TRUE(boost->boostTower);
    EXPECT_EQ(boost->r, 0.0f);  // cast at once from its button: hits nobody near the HUD
}

TEST_F(SampleCampaignTest, SpellSheetNamesFiveSpells) {
    const TDSpellTable spells = loadSpellsSheet(sDb);
    ASSERT_EQ(spells.entries().size(), 5u);
    for (int id = 0; id < 5; ++id) {
        ASSERT_NE(spells.find(id), nullptr) << id;
        // Spell ids run from 0 to 4 and unit records from 3000, so spell 4 leads to 3004, the
        // boosting record.
        EXPECT_EQ(spells.find(id)->protoId, 3000 + id);
    }
}

// Loads each level, builds its routes and follows each wave from its spawn to the goal, asking for
// walking samples on every link in the lane of each entry. On the way it adds up the health of
// each wave for the growth check at the end.
TEST_F(SampleCampaignTest, EveryLevelLoadsAndEveryWaveCanWalk) {
    // The y offsets a wave entry may have; laneFromY turns them into the lane under which the
    // samples are kept.
    const std::set<float> lanes = {-130.0f, -65.0f, 0.0f};
    ASSERT_EQ(sEpisodes.size(), 2u);
    ASSERT_EQ(allLevels().size(), 16u);
    for (const LevelRef& ref : allLevels()) {
        SCOPED_TRACE(name(ref));
        TDLevel level;
        ASSERT_EQ(level.load(levelDocumentPath(ref.mode, ref.episode, ref.level), sDb), QV_OK);
        EXPECT_EQ(level.findGoalPoint(), level.findLastGoalPoint());  // one goal
        EXPECT_GE(level.spots().size(), 12u);
        for (const auto& spot : level.spots()) {
            EXPECT_GT(spot->attributes.getFloat("radius_mult"), 0.0f);
            EXPECT_GT(spot->attributes.getFloat("income_mult"), 0.0f);
        }
        TDPathCache cache;
        buildRoutes(level, cache, routeCachePath(ref.mode, ref.episode, ref.level));
        const TDPoint* goal = level.findGoalPoint();
        std::vector<float> waveHealth;
        for (const auto& wave : level.waves()) {
            const std::vector<int> route = level.findPath(*level.findPoint(wave->spawn), *goal);
            // The route is a list of point ids, and it takes two of them to make a link; a spawn
            // cut off from the goal stops the test here.
            ASSERT_GE(route.size(), 2u);
            float health = 0.0f;
            for (const auto& entry : wave->entries) {
                EXPECT_TRUE(lanes.count(entry->y)) << entry->y;
                EXPECT_GE(entry->upgrade, 1);
                // Upgrade counts from 1 in the level document but resolveTier from 0, so upgrade 1
                // asks for tier 0. The check above keeps the index from going negative.
                health += sDb->find(entry->unitId)->resolveTier(entry->upgrade - 1).health;
                // Neighbouring ids form the links: a route of 4 points gives 3 of them.
                for (size_t i = 0; i + 1 < route.size(); ++i) {
                    const TDLink* link = level.findLink(*level.findPoint(route[i]), *level.findPoint(route[i + 1]));
                    const TDSampleList* samples = cache.getSamples(link, laneFromY(entry->y));
                    ASSERT_NE(samples, nullptr);
                    EXPECT_GE(samples->size(), 15u);
                }
            }
            waveHealth.push_back(health);
        }
        // The waves grow: the strongest of the last third holds far more than the first.
        const auto lastThird = waveHealth.begin() + static_cast<long>(waveHealth.size() * 2 / 3);
        // With 10 waves the last third starts at index 10 * 2 / 3 = 6. If the first wave holds 100
        // health, the strongest of the last four must hold more than 250.
        EXPECT_GT(*std::max_element(lastThird, waveHealth.end()), 2.5f * waveHealth.front());
    }
}

// Reads the raw XML instead of going through TDLevel, so the check is on what the document itself
// says and not on what a loaded level ends up holding.
TEST_F(SampleCampaignTest, LevelDocumentsNameTheirSpawnsAndSpotFactors) {
    for (const LevelRef& ref : allLevels()) {
        SCOPED_TRACE(name(ref));
        tinyxml2::XMLDocument doc;
        const std::string xml = file::ReadTextFile(levelDocumentPath(ref.mode, ref.episode, ref.level));
        ASSERT_EQ(doc.Parse(xml.data(), xml.size()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
        forEachListed(map->FirstChildElement("waves"), "wave", [](const tinyxml2::XMLElement* wave) {
            // -1 is the fallback handed to readInt, so a wave without a spawn attribute fails.
            EXPECT_NE(readInt(wave, "spawn", -1), -1);
        });
        forEachListed(map->FirstChildElement("spots"), "spot", [](const tinyxml2::XMLElement* spot) {
            std::set<std::string> names;
            // The names go into a set first, so the three factors may stand in any order and among
            // other properties.
            forEachChild(spot, [&](const tinyxml2::XMLElement* p) { names.insert(readText(p, "name")); });
            EXPECT_TRUE(names.count("radius_mult") && names.count("income_mult") && names.count("damage_mult"));
        });
    }
}

// The shipped route cache is written by the route cache tool; after the level changes it must be
// rewritten, or the game walks units along the old roads.
TEST_F(SampleCampaignTest, ShippedRouteCacheAgreesWithItsLevel) {
    const base::WString levelPath = levelDocumentPath(1, 0, 0);
    TDLevel level;
    ASSERT_EQ(level.load(levelPath, sDb), QV_OK);
    TDPathCache computed;
    // Computed from the level alone, as the measure for the records read from the shipped file.
    computeRoutes(level, computed);
    TDPathCache shipped;
    ASSERT_EQ(loadRouteCache(routeCachePath(1, 0, 0), level, shipped), QV_OK)
        << "rewrite it: route_cache sample td/levels_normal/level_01_01.xml";
    ASSERT_EQ(shipped.records().size(), computed.records().size());
    for (const auto& record : computed.records()) {
        for (const auto& [lane, samples] : record->lanes) {
            // Both caches were filled for the same level object, so a link taken from one can be
            // looked up in the other.
            const TDSampleList* other = shipped.getSamples(record->link, lane);
            ASSERT_NE(other, nullptr) << "link " << level.linkIndex(record->link) << " lane " << lane;
            ASSERT_EQ(other->size(), samples.size());
            for (size_t i = 0; i < samples.size(); ++i) {
                EXPECT_NEAR((*other)[i].x, samples[i].x, 0.01f);
                EXPECT_NEAR((*other)[i].y, samples[i].y, 0.01f);
                EXPECT_NEAR((*other)[i].ny, samples[i].ny, 0.001f);
            }
        }
    }
    // The other direction: the loop above finds computed lanes the file lacks, this one finds
    // lanes in the file that the level no longer yields.
    for (const auto& record : shipped.records()) {
        for (const auto& [lane, samples] : record->lanes) {
            EXPECT_NE(computed.getSamples(record->link, lane), nullptr) << "stale lane " << lane;
        }
    }
}

TEST_F(SampleCampaignTest, UnlocksGiveEveryLevelALineOfKnownItems) {
    const std::string text = file::ReadTextFile(u"td/unlocks.csv");
    std::set<std::pair<int, int>> lines;
    std::set<int> unlocked;
    // The first two fields are episode and level; the third, which may be left out, is a
    // comma-separated list of ids, so "10000,3000" has both looked up and collected.
    forEachSheetLine(text, [&](const std::string& line) {
        const std::vector<std::string> fields = splitSheetFields(line);
        // Inside a lambda a failed ASSERT leaves only this call: the short line is dropped before
        // its fields are indexed, and the remaining lines are still checked.
        ASSERT_GE(fields.size(), 2u) << line;
        lines.insert({std::atoi(fields[0].c_str()), std::atoi(fields[1].c_str())});
        // A line of two fields gives an empty stream, and the loop below does not run.
        std::stringstream ids(fields.size() > 2 ? fields[2] : "");
        for (std::string id; std::getline(ids, id, ',');) {
            EXPECT_NE(sDb->find(std::atoi(id.c_str())), nullptr) << id;
            unlocked.insert(std::atoi(id.c_str()));
        }
    });
    // Only normal levels need a line here; hardcore levels are not asked for.
    for (const auto& [episode, info] : sEpisodes) {
        for (int l = 0; l < info.levelCount; ++l) {
            EXPECT_TRUE(lines.count({episode, l})) << episode << "/" << l;
        }
    }
    // Each tower, tier and spell must be unlocked by some line, or the campaign would never hand
    // it out.
    for (const auto& tower : sDb->towers()) {
        EXPECT_TRUE(unlocked.count(tower->id)) << tower->id;
        for (const auto& tier : tower->tiers) {
            EXPECT_TRUE(unlocked.count(tier->id)) << tier->id;
        }
    }
    for (int spell = 3000; spell <= 3004; ++spell) {
        EXPECT_TRUE(unlocked.count(spell)) << spell;
    }
}

TEST_F(SampleCampaignTest, UpgradesFillThreeShopSectionsWithKnownTargets) {
    const TDUpgrades upgrades(u"td/upgrades.xml");
    ASSERT_FALSE(upgrades.upgrades().empty());
    for (int section = 0; section < 3; ++section) {
        std::vector<const TDUpgrade*> list;
        upgrades.collectSection(section, list);
        EXPECT_GE(list.size(), 3u) << section;
    }
    std::set<int> ids;
    for (const auto& upgrade : upgrades.upgrades()) {
        // insert reports false in second when the id is already there, so a repeated upgrade id
        // fails.
        EXPECT_TRUE(ids.insert(upgrade->id).second) << upgrade->id;
        EXPECT_FALSE(upgrade->steps.empty()) << upgrade->id;
        EXPECT_FALSE(upgrade->targets.empty()) << upgrade->id;
        for (int target : upgrade->targets) {
            // A target of -1 is accepted without a record; any other must be a known unit id.
            EXPECT_TRUE(target == -1 || sDb->find(target) != nullptr) << target;
        }
    }
    // A bought first step of the dart upgrade makes the first dart tower hit harder.
    auto dart = sDb->makeUpgradedProto(10000, upgrades, {{1, 0}}, [](int) { return true; });
    ASSERT_NE(dart, nullptr);
    EXPECT_GT(dart->strength, sDb->find(10000)->strength);
    // Each pair is an upgrade id and a step index from 0: the third step of upgrade 20 and the
    // first of 22.
    const TDLevelBonus bonus = upgrades.applyToLevel({{20, 2}, {22, 0}});
    EXPECT_EQ(bonus.healthBonus, 10);
    EXPECT_FLOAT_EQ(bonus.startBudgetBonus, 0.1f);
}

}  // namespace
