// Every sound tag and string key that the sample's sheets, levels and the game's code name must exist in
// the sample, with a sound file that decodes; each missing name is listed.

#include "Core/Base/Encoding.h"
#include "Core/File/ReadTextFile.h"
#include "Platform/Audio/Device.h"
#include "Platform/Audio/TestBackend.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDEpisodeInfo.h"
#include "td/data/TDLevel.h"
#include "td/data/TDSpellTable.h"
#include "td/data/TDUnitDB.h"
#include "td/LocalStrings.h"
#include "td/SoundTags.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(QV_SAMPLE).parent_path();

// The first capture of every match of the pattern in the game's sources.
std::set<std::string> namesInCode(const std::string& pattern) {
    const std::regex expression(pattern);
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "Src")) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        const std::string text = test::TempDir::ReadFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
            names.insert((*it)[1]);
        }
    }
    return names;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += "\n  " + name;
    }
    return text;
}

void forEachRecord(const TDUnitDB& db, const std::function<void(const TDUnitProto&)>& visit) {
    std::function<void(const TDUnitProto&)> walk = [&](const TDUnitProto& record) {
        visit(record);
        for (const auto& tier : record.tiers) {
            walk(*tier);
        }
    };
    for (const auto& record : db.records()) {
        walk(*record);
    }
}

class SampleNamesTest : public ::testing::Test {
protected:
    SampleNamesTest() {
        buildDataSheetsDocument(mSheets);
        mDb = std::make_unique<TDUnitDB>(mSheets.RootElement());
        loadSetupSheet(mEpisodes);
    }

    // The record ids that fill each numbered tag the code plays.
    std::map<std::string, std::set<int>> idsOfPatterns() const {
        std::map<std::string, std::set<int>> ids;
        forEachRecord(*mDb, [&](const TDUnitProto& record) {
            if (record.type == 0) {
                ids["enemy%dhit"].insert(record.id);
                ids["enemy%ddie"].insert(record.id);
            } else if (record.type == 1) {
                ids["tower%dshot"].insert(record.id);
            } else if (record.type == 2 && !record.onHit.empty()) {
                ids["ammo%dhit"].insert(record.id);
            }
        });
        const TDSpellTable spells = loadSpellsSheet(mDb.get());
        for (const TDSpellInfo& spell : spells.entries()) {
            ids["spell%d"].insert(spell.spellId);
        }
        return ids;
    }

    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    tinyxml2::XMLDocument mSheets;
    std::unique_ptr<TDUnitDB> mDb;
    std::map<int, TDEpisodeInfo> mEpisodes;
};

TEST_F(SampleNamesTest, EverySoundTagHasAFileThatDecodes) {
    std::set<std::string> tags = namesInCode(R"re(SoundTags::instance\(\)->play\(u"([^"]+)"\))re");
    ASSERT_FALSE(tags.empty()) << "the pattern no longer finds the plays in the code";
    const std::map<std::string, std::set<int>> ids = idsOfPatterns();
    std::vector<std::string> missing;
    for (const std::string& pattern : namesInCode(R"re(soundTag\(u"([^"]+)")re")) {
        const auto found = ids.find(pattern);
        if (found == ids.end()) {
            missing.push_back("no records are known for the pattern " + pattern);
            continue;
        }
        for (int id : found->second) {
            tags.insert(base::ToNarrowString(vx::soundTag(base::ToWideString(pattern), id)));
        }
    }
    std::map<std::string, std::string> files;  // the first row with a file wins
    for (const vx::SoundSheetRow& row : vx::readSoundSheet(file::ReadTextFile(vx::SoundTags::kSheetPath))) {
        if (!row.file.empty()) {
            files.emplace(row.name, row.file);
        }
    }
    audio::Device device(std::make_unique<audio::TestBackend>());
    ASSERT_TRUE(device.Init(44100));
    std::map<std::string, bool> decodes;
    for (const std::string& tag : tags) {
        const auto row = files.find(tag);
        if (row == files.end()) {
            missing.push_back("tag " + tag);
            continue;
        }
        if (!decodes.contains(row->second)) {
            const fs::path path = fs::path(vx::SoundTags::kSoundFolder) / row->second;
            const std::string bytes = fs::exists(path) ? test::TempDir::ReadFile(path) : std::string();
            decodes[row->second] =
                device.SampleLoad({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}) != 0;
        }
        if (!decodes[row->second]) {
            missing.push_back("sound " + row->second + " of tag " + tag);
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing:" << joined(missing);
}

TEST_F(SampleNamesTest, EveryStringKeyHasAText) {
    std::set<std::string> keys = namesInCode(R"re(LocalStrings::instance\(\)->get\(u"([^"]+)"\))re");
    ASSERT_FALSE(keys.empty()) << "the pattern no longer finds the keys in the code";
    // The campaign's episodes and levels are shown by name.
    keys.insert("level_d");
    for (const auto& [episode, info] : mEpisodes) {
        if (info.levelCount > 0) {
            keys.insert("episode" + std::to_string(episode));
        }
        if (info.hardcoreLevelCount > 0) {
            keys.insert("episodeHardcore" + std::to_string(episode));
        }
    }
    std::map<base::WString, base::WString> strings;
    readLocalStrings(file::ReadTextFile(LocalStrings::kPath), strings);
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
        const auto found = strings.find(base::ToWideString(key));
        if (found == strings.end() || found->second.empty() || found->second == LocalStrings::kMissingText) {
            missing.push_back(key);
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing:" << joined(missing);
}

// The baked fonts cover printable ASCII, Latin-1, basic Cyrillic and a few punctuation marks.
bool fontsCover(char16_t c) {
    static const std::u16string extra = u"“”‘’«»–—…•×";
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF) || (c >= 0x400 && c <= 0x45F) ||
           extra.find(c) != std::u16string::npos;
}

TEST_F(SampleNamesTest, StringTextsUseOnlyCharactersTheFontsHave) {
    std::map<base::WString, base::WString> strings;
    readLocalStrings(file::ReadTextFile(LocalStrings::kPath), strings);
    ASSERT_FALSE(strings.empty());
    std::vector<std::string> outside;
    for (const auto& [key, text] : strings) {
        if (!std::all_of(text.begin(), text.end(), fontsCover)) {
            outside.push_back(base::ToNarrowString(key));
        }
    }
    EXPECT_TRUE(outside.empty()) << "texts with characters the fonts lack:" << joined(outside);
}

TEST_F(SampleNamesTest, EveryMusicTrackIsAnOggFile) {
    std::set<std::string> tracks = {"td/data/music/main_menu.ogg"};
    for (int episode = 0; episode < 3; ++episode) {
        tracks.insert(base::ToNarrowString(levelMusicPath(episode)));
    }
    ASSERT_EQ(tracks.size(), 4u);
    std::vector<std::string> missing;
    for (const std::string& track : tracks) {
        if (!fs::exists(track) || test::TempDir::ReadFile(track).rfind("OggS", 0) != 0) {
            missing.push_back(track);
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing:" << joined(missing);
}

}  // namespace
