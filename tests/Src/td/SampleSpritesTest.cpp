// The shipped sprites under sample/td: every group, frame list and picture that the sheets, the levels and
// the game name must be there, and every layer of the sprite documents must have its picture. Each check
// lists what is missing by name.

#include "Core/Base/Encoding.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/ReadTextFile.h"
#include "Core/File/TextureExtensions.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDEpisodeInfo.h"
#include "td/data/TDLevel.h"
#include "td/data/TDSpellTable.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDXml.h"
#include "td/sim/TDBullet.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads the sprite roots and the unit sheets once for the suite, then compares what the records,
// the levels and the game's fixed names ask for with the frames and pictures that are there. The
// records carry pointers to their image groups, filled in through a resolver that asks
// TDResources, so the roots are loaded before the database is built. The tests pick rows by type
// and pass them to a helper that counts frames and notes each shortage. Failures are gathered in a
// vector and printed together at the end of each test.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        out += "\n  " + name;
    }
    return out;
}

// The shared objects are static and live for the whole suite, so tests only read them; a change
// made by one would be seen by those that run after it.
class SampleSpritesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The order matters. The current directory comes first because the paths are relative to
        // the sample, then the sprite roots, and the database last because its resolver looks
        // groups up in TDResources.
        sRoot = new test::ScopedCurrentDirectory(QV_SAMPLE);
        TDResources::instance()->loadSpriteRoots();
        sSheets = new tinyxml2::XMLDocument;
        buildDataSheetsDocument(*sSheets);
        sDb = new TDUnitDB(sSheets->RootElement(), [](const tinyxml2::XMLElement& element) {
            return TDResources::instance()->getGroupForNode(element);
        });
    }
    static void TearDownTestSuite() {
        // Taken down in reverse: the records hold raw pointers to image groups, so the database
        // goes before the resources are cleared, and the old directory returns last.
        delete sDb;
        delete sSheets;
        TDResources::instance()->clear();
        delete sRoot;
    }

    // Appends "<what>: <group> <list>" when the group lacks that many frames in the list.
    static void need(std::vector<std::string>& missing, const std::string& what, const TDImageGroup* group,
                     const std::string& list, size_t count = 1) {
        // A null group counts as zero frames, so callers can pass an unresolved group or a failed
        // lookup directly. A list with 96 frames where 128 are needed is reported as "has 96 of
        // 128".
        const size_t has = group != nullptr ? group->frameCount(list) : 0;
        if (has < count) {
            missing.push_back(what + ": " + (group != nullptr ? base::ToNarrowString(group->name()) : "no group") +
                              " list \"" + list + "\" has " + std::to_string(has) + " of " + std::to_string(count));
        }
    }

    static bool pictureExists(const std::string& path) {
        // The path carries no extension, and any of the known texture extensions will do. The file
        // is opened but not decoded, so this proves presence and not content.
        return file::FileManager::GetInstance()->Open(base::ToWideString(path), file::kTextureExtensions) != nullptr;
    }

    static std::vector<const TDUnitProto*> rowsOf(int type) {
        std::vector<const TDUnitProto*> rows;
        for (const auto& record : sDb->records()) {
            if (record->type == type) {
                rows.push_back(record.get());
            }
            // Each tier is tested by its own type, whatever its parent's type is. The pointers
            // collected stay owned by the database.
            for (const auto& tier : record->tiers) {
                if (tier->type == type) {
                    rows.push_back(tier.get());
                }
            }
        }
        return rows;
    }

    static inline test::ScopedCurrentDirectory* sRoot = nullptr;
    static inline tinyxml2::XMLDocument* sSheets = nullptr;
    static inline TDUnitDB* sDb = nullptr;
};

TEST_F(SampleSpritesTest, EveryUnitHasItsWalkDeathSpecialAndAnchor) {
    std::vector<std::string> missing;
    for (const TDUnitProto* unit : rowsOf(0)) {
        const std::string what = "unit " + std::to_string(unit->id);
        // One frame in each list is enough here, as the count is left at its default of 1.
        for (const char* list : {"walk", "death", "special", "s_point"}) {
            need(missing, what, unit->imageGroup, list);
        }
    }
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST_F(SampleSpritesTest, EveryTowerHasItsFramesMuzzlesAndBase) {
    std::vector<std::string> missing;
    for (const TDUnitProto* tower : rowsOf(1)) {
        const std::string what = "tower " + std::to_string(tower->id);
        need(missing, what, tower->imageGroup, "base_point");
        // A rotating tower keeps its frames in the unnamed top list, 4 * 32 = 128 of them, with
        // one muzzle point for each direction. A fixed tower needs just one idle frame and one
        // muzzle point.
        if (tower->rotating) {
            need(missing, what, tower->imageGroup, "", 32 * 4);  // four firing frames in each of 32 directions
            need(missing, what, tower->imageGroup, "s_point", 32);
        } else {
            need(missing, what, tower->imageGroup, "idle");
            need(missing, what, tower->imageGroup, "s_point");
        }
        if (tower->ammoid == TDBullet::kFlameAmmo) {
            need(missing, what, tower->imageGroup, "blast");  // its last frame shows while the flame flies
        }
    }
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST_F(SampleSpritesTest, EveryShotAndSpellHasItsPictureOrAnimation) {
    std::vector<std::string> missing;
    for (int type : {2, 3}) {
        for (const TDUnitProto* row : rowsOf(type)) {
            const std::string what = (type == 2 ? "ammunition " : "spell ") + std::to_string(row->id);
            // A row can name a single picture, an animation, or both, and each is checked only
            // when its field is filled.
            if (!row->img.empty() && !pictureExists("td/" + row->img)) {
                missing.push_back(what + ": picture td/" + row->img);
            }
            if (!row->psd.empty()) {
                // The flame's animation is its "fire"; the others play their top layers.
                need(missing, what, row->imageGroup, type == 2 ? "fire" : "");
                need(missing, what, row->imageGroup, "s_point");
            }
        }
    }
    const TDSpellTable spells = loadSpellsSheet(sDb);
    ASSERT_FALSE(spells.entries().empty());
    for (const auto& spell : spells.entries()) {
        // The icon paths are used as they stand, while a row's img gets "td/" put in front.
        for (const std::string& icon : {spell.iconPath, spell.iconInactivePath}) {
            if (!pictureExists(icon)) {
                missing.push_back("spell icon " + icon);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST_F(SampleSpritesTest, EveryUnitTheLevelsSendHasItsSprites) {
    std::map<int, TDEpisodeInfo> episodes;
    loadSetupSheet(episodes);
    // A set, because the same unit turns up in many waves and should be reported once.
    std::set<int> sent;
    for (const auto& [episode, info] : episodes) {
        for (const auto& [mode, count] : {std::pair{1, info.levelCount}, std::pair{3, info.hardcoreLevelCount}}) {
            for (int level = 0; level < count; ++level) {
                tinyxml2::XMLDocument doc;
                const std::string xml = file::ReadTextFile(levelDocumentPath(mode, episode, level));
                // A document that does not parse ends the test at once, since the set of sent
                // units would be incomplete.
                ASSERT_EQ(doc.Parse(xml.data(), xml.size()), tinyxml2::XML_SUCCESS);
                forEachListed(doc.FirstChildElement("map")->FirstChildElement("waves"), "wave",
                              [&](const tinyxml2::XMLElement* wave) {
                                  forEachChild(wave, [&](const tinyxml2::XMLElement* unit) {
                                      // An entry without an id is recorded as -1, so unless a
                                      // record has that id it shows up in the list as "unit -1".
                                      sent.insert(readInt(unit, "id", -1));
                                  });
                              });
            }
        }
    }
    ASSERT_FALSE(sent.empty());
    std::vector<std::string> missing;
    for (int id : sent) {
        const TDUnitProto* unit = sDb->find(id);
        // The conditions run from record to group to frames, each one guarding the pointer used by
        // the next.
        if (unit == nullptr || unit->imageGroup == nullptr || unit->imageGroup->frameCount("walk") == 0) {
            missing.push_back("unit " + std::to_string(id));
        }
    }
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

// The groups and frames the game asks for by name.
TEST_F(SampleSpritesTest, EveryGroupAndFrameTheGameNamesExists) {
    const TDResources& resources = *TDResources::instance();
    std::vector<std::string> missing;
    for (const char16_t* name : {u"td/enemy_spot", u"td/spell_cast", u"td/mob_heal", u"td/mob_dot", u"td/crystall",
                                 u"td/disabletower", u"td/tower_debuff"}) {
        // A failed lookup gives no group, which the helper reports as zero frames. Each effect
        // needs a frame to draw and an anchor point to place it by.
        need(missing, "effect", resources.findGroup(name), "");
        need(missing, "effect", resources.findGroup(name), "s_point");
    }
    need(missing, "flame", resources.findGroup(u"td/tower3_1b"), "fire");
    const std::pair<const char16_t*, std::vector<std::string>> frames[] = {
        {u"td/shadows", {"money_shadow"}},
        {u"td/spots", {"s", "g", "p"}},
        {u"td/ui",
         {"wave_hint", "brush", "power_buff", "radius_boost", "power_boost", "lvl2", "lvl3", "sell", "buy", "bar", "radius", "l1", "l2", "l3",
          "immune", "money", "context_money", "context_gem", "acid_01", "beam_01", "aoe_01", "burn_01", "dazed_01",
          "hammer_01", "money_01", "portal_01", "wing_01", "might_01", "might_02"}},
    };
    for (const auto& [group, names] : frames) {
        // Cuts the three characters of "td/", because frame names start at the folder: "td/ui"
        // becomes "ui", and the frame asked for is "ui/sell".
        const std::string folder = base::ToNarrowString(group).substr(3);
        for (const std::string& name : names) {
            if (resources.findFrame(group, base::ToWideString(folder + "/" + name), "") == nullptr) {
                missing.push_back("frame " + folder + "/" + name);
            }
        }
    }
    for (int i = 1; i <= 12; ++i) {
        // Numbers below 10 get a leading zero, so 7 gives "ui/tower_07" and 12 gives
        // "ui/tower_12".
        const std::string name = std::string("ui/tower_") + (i < 10 ? "0" : "") + std::to_string(i);
        if (resources.findFrame(u"td/ui", base::ToWideString(name), "") == nullptr) {
            missing.push_back("frame " + name);
        }
    }
    // These are looked up as picture files by path, not as frames of a loaded group.
    for (const char* picture : {"td/data/ui_parts/shadows/wywern_shadow", "td/data/ui_parts/shadows/dragon_shadow",
                                "td/data/context/small_icons/income"}) {
        if (!pictureExists(picture)) {
            missing.push_back(std::string("picture ") + picture);
        }
    }
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST_F(SampleSpritesTest, EveryLayerOfTheSpriteDocumentsHasItsPicture) {
    std::vector<std::string> missing;
    for (const char16_t* root : TDResources::kSpriteRoots) {
        const auto document = file::FileManager::GetInstance()->OpenImageContainer(root);
        ASSERT_NE(document, nullptr) << base::ToNarrowString(root);
        // A document without layers would pass the loop below unnoticed, so it is failed here by
        // name.
        EXPECT_GT(document->GetLayerCount(), 0) << base::ToNarrowString(root);
        for (int i = 0; i < document->GetLayerCount(); ++i) {
            const base::WString& name = document->GetLayer(i)->mName;
            // The layer list and the picture files are separate, so a layer can be listed while
            // its picture is absent.
            if (!document->FileExists(name)) {
                missing.push_back(base::ToNarrowString(root) + "/" + base::ToNarrowString(name));
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

}  // namespace
