// Every sound tag, string key and layout layer that the sample's sheets, levels and the game's code name must
// exist in the sample, with a sound file that decodes and a picture that reads; each missing name is listed.
// The layouts the HUD and the level art read are checked for what their drawing relies on.

#include "Core/Base/Encoding.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/ReadTextFile.h"
#include "Core/File/TextureExtensions.h"
#include "Core/Render/FontFile.h"
#include "Platform/Audio/Device.h"
#include "Platform/Audio/TestBackend.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/LocalStrings.h"
#include "td/SoundTags.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDEpisodeInfo.h"
#include "td/data/TDLevel.h"
#include "td/data/TDSpellTable.h"
#include "td/data/TDUnitDB.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gathers names from four places (regex scans of the game's sources, the fixed lists below, the
// data sheets and the level documents) and looks each one up in the sample's assets. The fixture
// first moves the current directory to the sample, so relative paths such as "td/ui" resolve
// there, then builds the unit database and the episode map that several tests walk. Most tests
// collect failures in a vector and print them together at the end, so one run shows the whole
// list. Assertions come earlier where an empty source or a failed load would make the later checks
// meaningless.
const fs::path kSourceRoot = fs::path(QV_SAMPLE).parent_path();

// What the HUD, the level drawing and their menus play and show by fixed name.
const char* const kTagsOfTheLevel[] = {"simple",     "context_in",   "context_out", "buySpot",
                                       "buildTower", "upgradeTower", "sellTower"};
// The source scan matches a literal inside a direct get() call and nothing else, so a key that the
// level's drawing fetches in another way is checked only if it is listed here.
const char* const kKeysOfTheLevel[] = {"game_wave", "game_nextwave", "game_incoming"};

// Base names: the alignment test appends "_ac" to each one to find its lit twin, so a name added
// here needs both layers in td/ui.
const char* const kSpeedButtons[] = {"button/pause_btn", "button/play_btn", "button/speed_btn", "button/options_btn"};

// The layers that the HUD and the game object look up by name, per layout.
const std::pair<const char16_t*, std::vector<std::string>> kLayoutLayers[] = {
    {u"td/ui",
     {"button/pause_btn", "button/pause_btn_ac", "button/play_btn", "button/play_btn_ac", "button/speed_btn",
      "button/speed_btn_ac", "button/options_btn", "button/options_btn_ac", "spell/slot0", "spell/slot1", "spell/slot2",
      "spell/slot3", "spell/slot4", "text/mana", "text/waves", "text/coins", "text/crystals"}},
    {u"td/data/sides", {"l", "r"}},
    {u"td/main_menu",
     {"ru", "en", "de", "button/b1_normal", "button/b1_over", "button/b2_normal", "button/b2_over",
      "button/b2_play/pos", "button/b2_play/label", "button/b1_shop/pos", "button/b1_options/pos",
      "button/b1_profile/pos", "button/b1_cloze/pos", "text/greet"}},
    {u"td/data/mm",
     {"back", "input", "button/b1_normal", "button/b1_over", "button/b1_ok/pos", "button/b1_ok/label",
      "button/b1_cancel/pos", "button/b1_cancel/label", "text/caption", "text/message"}},
};

// The path is relative to the sample folder. The result can be null when the layout does not open,
// so callers test it before use.
std::unique_ptr<file::ImageContainer> openLayout(const base::WString& path) {
    return file::FileManager::GetInstance()->OpenImageContainer(path);
}

// An empty group stands for the root of the layout, which is how the tests get the top-level
// pictures. The names that come back go straight into GetImageInfo, so they have to stay as
// listed.
std::vector<base::WString> layersIn(const file::ImageContainer& layout, const base::WString& group) {
    std::vector<base::WString> names;
    layout.ListFiles(group, false, names, false);
    return names;
}

// The layer's picture as read from the sample's files; nothing when it has none.
std::optional<test::RgbaImage> layerPixels(file::ImageContainer& layout, const base::WString& document,
                                           const base::WString& name) {
    // The container is asked only to find which file holds the layer. The path it gives is
    // relative to the layout, so the document's folder is put in front before the pixels are read
    // from disk.
    const auto picture = layout.OpenImageFile(name, file::kTextureExtensions);
    if (!picture) {
        return std::nullopt;
    }
    return test::ReadRgbaImage(fs::path(base::ToNarrowString(document)) / base::ToNarrowString(picture->mPath));
}

// The pen advance of a line of text in a font, kerning included.
float textWidth(const render::FontFile& font, const std::u16string& text) {
    float width = 0;
    char16_t previous = 0;
    for (char16_t c : text) {
        // A character without a glyph adds nothing and does not become the previous one, so
        // kerning is then looked up between its two neighbours.
        const auto glyph = font.mGlyphs.find(c);
        if (glyph == font.mGlyphs.end()) {
            continue;
        }
        width += glyph->second.mXAdvance;
        // Kerning is stored on the right-hand glyph, keyed by the character before it. With
        // advances of 10 and 12 and a kerning of -1 for the pair, the width is 10 + 12 - 1 = 21.
        if (const auto kerning = glyph->second.mKernings.find(previous); kerning != glyph->second.mKernings.end()) {
            width += kerning->second;
        }
        previous = c;
    }
    return width;
}

// The first capture of every match of the pattern in the game's sources.
std::set<std::string> namesInCode(const std::string& pattern) {
    const std::regex expression(pattern);
    std::set<std::string> names;
    // The walk runs while the current directory is the sample, so QV_SAMPLE must be an absolute
    // path. It must not end in a slash either, because parent_path would then strip just the slash
    // and leave the sample folder itself.
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "Src")) {
        // Headers are not scanned, so a name used in an inline function there has to be put in a
        // fixed list to be checked.
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        // The regex iterator keeps positions inside this string, so the text must be a named
        // variable that outlives the loop below.
        const std::string text = test::TempDir::ReadFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it) {
            // Index 1 is the first capture, so a pattern passed in needs at least one group. The
            // set drops repeats and keeps the reports in a fixed order.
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
    // A lambda cannot call itself by name, hence the std::function captured by reference. That
    // reference is valid only during this call, so walk must not be stored. A record is visited
    // before its tiers, to any depth.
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

// Built anew for each test, so a test may change its members without affecting the next one.
class SampleNamesTest : public ::testing::Test {
protected:
    SampleNamesTest() {
        // The members are already constructed here, so the current directory is the sample. The
        // database is given no image group resolver, as these tests do not look at sprites through
        // it.
        buildDataSheetsDocument(mSheets);
        mDb = std::make_unique<TDUnitDB>(mSheets.RootElement());
        loadSetupSheet(mEpisodes);
    }

    // The record ids that fill each numbered tag the code plays.
    std::map<std::string, std::set<int>> idsOfPatterns() const {
        std::map<std::string, std::set<int>> ids;
        forEachRecord(*mDb, [&](const TDUnitProto& record) {
            // The keys must match the literals in the soundTag calls character for character. A
            // tower record (type 1) with id 4 adds 4 to "tower%dshot", and a tier adds its own id
            // in the same way. A new pattern in the code needs a branch here, or the sound test
            // reports that no records are known for it.
            if (record.type == 0) {
                ids["enemy%dhit"].insert(record.id);
                ids["enemy%ddie"].insert(record.id);
            } else if (record.type == 1) {
                ids["tower%dshot"].insert(record.id);
            } else if (record.type == 2 && !record.onHit.empty()) {
                // Ammunition without an onHit value is left out, so no hit sound is demanded for
                // it.
                ids["ammo%dhit"].insert(record.id);
            }
        });
        // Spell ids come from the spells sheet, not from the unit records walked above.
        const TDSpellTable spells = loadSpellsSheet(mDb.get());
        for (const TDSpellInfo& spell : spells.entries()) {
            ids["spell%d"].insert(spell.spellId);
        }
        return ids;
    }

    // Every level document of the campaign, normal and hardcore, with its episode.
    std::vector<std::pair<int, base::WString>> levelDocuments() const {
        std::vector<std::pair<int, base::WString>> documents;
        for (const auto& [episode, info] : mEpisodes) {
            // Mode 1 is the normal campaign and mode 3 the hardcore one, with levels counted from
            // 0. Episode 0 with two normal levels and one hardcore level gives (1, 0, 0), (1, 0,
            // 1) and (3, 0, 0) as mode, episode and level. A count of zero adds nothing.
            for (const auto& [mode, count] : {std::pair{1, info.levelCount}, std::pair{3, info.hardcoreLevelCount}}) {
                for (int level = 0; level < count; ++level) {
                    documents.emplace_back(episode, levelDocumentPath(mode, episode, level));
                }
            }
        }
        return documents;
    }

    // Declared first so that it is constructed before the other members and destroyed after them:
    // the relative paths hold for the fixture's whole life, and the old directory returns last.
    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    tinyxml2::XMLDocument mSheets;
    std::unique_ptr<TDUnitDB> mDb;
    std::map<int, TDEpisodeInfo> mEpisodes;
};

TEST_F(SampleNamesTest, EverySoundTagHasAFileThatDecodes) {
    std::set<std::string> tags = namesInCode(R"re(SoundTags::instance\(\)->play\(u"([^"]+)"\))re");
    // Without this, a change in how the code spells its calls would leave the set empty and the
    // test would pass while checking little.
    ASSERT_FALSE(tags.empty()) << "the pattern no longer finds the plays in the code";
    tags.insert(std::begin(kTagsOfTheLevel), std::end(kTagsOfTheLevel));
    const std::map<std::string, std::set<int>> ids = idsOfPatterns();
    std::vector<std::string> missing;
    for (const std::string& pattern : namesInCode(R"re(soundTag\(u"([^"]+)")re")) {
        const auto found = ids.find(pattern);
        if (found == ids.end()) {
            missing.push_back("no records are known for the pattern " + pattern);
            continue;
        }
        for (int id : found->second) {
            // Each pattern is combined with each of its ids, so the set ends up holding finished
            // tags next to the literal ones.
            tags.insert(base::ToNarrowString(vx::soundTag(base::ToWideString(pattern), id)));
        }
    }
    std::map<std::string, std::string> files;  // the first row with a file wins
    for (const vx::SoundSheetRow& row : vx::readSoundSheet(file::ReadTextFile(vx::SoundTags::kSheetPath))) {
        // A row without a file is skipped rather than stored, so a later row of the same name can
        // still supply one. A tag whose rows are all without files ends up reported as missing.
        if (!row.file.empty()) {
            files.emplace(row.name, row.file);
        }
    }
    audio::Device device(std::make_unique<audio::TestBackend>());
    // A device that fails to start stops the test here instead of showing up later as a list of
    // sounds that do not decode.
    ASSERT_TRUE(device.Init(44100));
    std::map<std::string, bool> decodes;
    for (const std::string& tag : tags) {
        const auto row = files.find(tag);
        if (row == files.end()) {
            missing.push_back("tag " + tag);
            continue;
        }
        // Several tags can share one sound file. It is loaded once and the result is remembered,
        // yet each tag that uses a bad file is still listed.
        if (!decodes.contains(row->second)) {
            const fs::path path = fs::path(vx::SoundTags::kSoundFolder) / row->second;
            // A file that is not there is handed to SampleLoad as zero bytes, so absent and
            // undecodable files share one check: a returned handle of 0.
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
    keys.insert(std::begin(kKeysOfTheLevel), std::end(kKeysOfTheLevel));
    // The campaign's episodes and levels are shown by name.
    keys.insert("level_d");
    // The menus' own buttons are labelled by the names of their folders.
    for (const char16_t* document : {u"td/main_menu", u"td/data/mm"}) {
        std::vector<base::WString> folders;
        // A layout that does not open leaves the folder list empty, which the expectation after
        // this block reports before the loop goes on to the next document.
        if (const auto layout = openLayout(document)) {
            layout->ListDirectories(u"button", folders, true);
        }
        EXPECT_FALSE(folders.empty()) << base::ToNarrowString(document);
        for (const base::WString& folder : folders) {
            keys.insert(base::ToNarrowString(folder));
        }
    }
    // Only a mode that has levels needs a title. Episode 1 with three normal levels and no
    // hardcore ones requires "episode1" but not "episodeHardcore1".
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
        // A key fails in three ways: it is absent, its text is empty, or its text is the same
        // placeholder that stands for a missing string.
        if (found == strings.end() || found->second.empty() || found->second == LocalStrings::kMissingText) {
            missing.push_back(key);
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing:" << joined(missing);
}

// The baked fonts cover printable ASCII, Latin-1, basic Cyrillic and a few punctuation marks.
bool fontsCover(char16_t c) {
    static const std::u16string extra = u"“”‘’«»–—…•×";
    // The test works on single UTF-16 units, so a character stored as a surrogate pair fails on
    // both halves. Tabs and line breaks fail too, being below 0x20. For example 0xE9 passes as
    // Latin-1, while 0x490 lies past the Cyrillic limit of 0x45F and is refused.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF) || (c >= 0x400 && c <= 0x45F) ||
           extra.find(c) != std::u16string::npos;
}

TEST_F(SampleNamesTest, StringTextsUseOnlyCharactersTheFontsHave) {
    std::map<base::WString, base::WString> strings;
    readLocalStrings(file::ReadTextFile(LocalStrings::kPath), strings);
    ASSERT_FALSE(strings.empty());
    std::vector<std::string> outside;
    for (const auto& [key, text] : strings) {
        // The report gives the key of the text, not the offending character.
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
    // The menu track and three episode tracks must be four different paths. If two episodes
    // returned the same path the set would shrink, and this would stop the test.
    ASSERT_EQ(tracks.size(), 4u);
    std::vector<std::string> missing;
    for (const std::string& track : tracks) {
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test for the Ogg page marker. The audio itself is not decoded. The existence check comes
        // first so that an absent file is not read.
        if (!fs::exists(track) || test::TempDir::ReadFile(track).rfind("OggS", 0) != 0) {
            missing.push_back(track);
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing:" << joined(missing);
}

TEST_F(SampleNamesTest, EveryLayerTheHudAndTheGameNameHasItsPicture) {
    std::vector<std::string> missing;
    for (const auto& [document, names] : kLayoutLayers) {
        const std::unique_ptr<file::ImageContainer> layout = openLayout(document);
        if (!layout) {
            missing.push_back("layout " + base::ToNarrowString(document));
            continue;
        }
        for (const std::string& name : names) {
            // A layer needs both its entry in the layout, which gives the rectangle, and its
            // picture file. One without the other counts as missing.
            if (layout->GetImageInfo(base::ToWideString(name)) == nullptr ||
                !layout->FileExists(base::ToWideString(name))) {
                missing.push_back(base::ToNarrowString(document) + " layer " + name);
            }
        }
    }
    const auto loading = file::FileManager::GetInstance()->Open(u"td/data/loading", file::kTextureExtensions);
    const std::optional<test::RgbaImage> picture =
        loading ? test::ReadRgbaImage(base::ToNarrowString(loading->mPath)) : std::nullopt;
    // An absent file, an unreadable one and one of another size all end in the same message.
    if (!picture || picture->width != 1024 || picture->height != 768) {
        missing.push_back("the 1024 x 768 picture td/data/loading");
    }
    EXPECT_TRUE(missing.empty()) << "missing:" << joined(missing);
}

// The HUD's pictures are drawn above its spell buttons, so they must leave the icons' discs clear; each lit
// twin must lie exactly over its button, so that a click on either finds a shown one.
TEST_F(SampleNamesTest, TheHudLeavesTheSpellIconsClearAndKeepsItsLitTwinsOverTheButtons) {
    const std::unique_ptr<file::ImageContainer> layout = openLayout(u"td/ui");
    ASSERT_NE(layout, nullptr);
    for (const char* name : kSpeedButtons) {
        const base::ImageInfo* button = layout->GetImageInfo(base::ToWideString(name));
        const base::ImageInfo* lit = layout->GetImageInfo(base::ToWideString(std::string(name) + "_ac"));
        ASSERT_TRUE(button != nullptr && lit != nullptr) << name;
        // The four values are compared exactly, so even half a pixel of shift or growth fails.
        EXPECT_EQ(std::tie(button->mRect.x, button->mRect.y, button->mRect.w, button->mRect.h),
                  std::tie(lit->mRect.x, lit->mRect.y, lit->mRect.w, lit->mRect.h))
            << name;
    }
    const std::vector<base::WString> slots = layersIn(*layout, u"spell");
    ASSERT_EQ(slots.size(), 5u) << "one slot for each spell id";
    constexpr float kIconRadius = 35.f;  // the icon is drawn 70 pixels wide, centred on the slot
    // Only the root layers are examined. The speed buttons and their twins sit in the "button"
    // group and are not part of this pass.
    const std::vector<base::WString> pictures = layersIn(*layout, u"");
    ASSERT_FALSE(pictures.empty());
    std::vector<std::string> covering;
    for (const base::WString& name : pictures) {
        const base::ImageInfo* info = layout->GetImageInfo(name);
        const std::optional<test::RgbaImage> image = layerPixels(*layout, u"td/ui", name);
        ASSERT_TRUE(info != nullptr && image) << base::ToNarrowString(name);
        for (const base::WString& slotName : slots) {
            const math::RectF& slot = layout->GetImageInfo(slotName)->mRect;
            // The slot's centre is moved into the picture's own pixel coordinates. A slot at x =
            // 500 and 70 wide, under a picture at x = 400, gives cx = 500 + 35 - 400 = 135, so
            // columns 100 to 169 are scanned.
            const float cx = slot.x + slot.w / 2 - info->mRect.x;
            const float cy = slot.y + slot.h / 2 - info->mRect.y;
            int opaque = 0;
            // Both ends are clamped to the picture, so a picture that lies away from the slot
            // gives an empty loop and a count of 0.
            for (int y = std::max(0, int(cy - kIconRadius)); y < std::min(image->height, int(cy + kIconRadius)); ++y) {
                for (int x = std::max(0, int(cx - kIconRadius)); x < std::min(image->width, int(cx + kIconRadius));
                     ++x) {
                    // Distance is measured from the middle of each pixel, hence the added half.
                    const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                    // The condition adds 0 or 1. A pixel takes four bytes with alpha last, so
                    // pixel (2, 1) of a picture 10 wide has its alpha at (10 + 2) * 4 + 3 = 51.
                    // Any alpha above zero counts, however faint.
                    opaque += dx * dx + dy * dy < kIconRadius * kIconRadius &&
                              image->rgba[(size_t(y) * image->width + x) * 4 + 3] != 0;
                }
            }
            if (opaque != 0) {
                covering.push_back(base::ToNarrowString(name) + " over " + base::ToNarrowString(slotName) + ": " +
                                   std::to_string(opaque) + " pixels");
            }
        }
    }
    EXPECT_TRUE(covering.empty()) << "pictures covering a spell icon:" << joined(covering);
}

// A status text wider than its rectangle would wrap onto a second line.
TEST_F(SampleNamesTest, TheStatusRectanglesHoldTheirLongestTextsOnOneLine) {
    render::FontFile font;
    std::string error;
    ASSERT_EQ(render::ReadFontFile(file::ReadTextFile(u"td/data/fonts/main_42_3.fnt"), 1.f, font, error), QV_OK)
        << error;
    int health = 25;  // a level's health, raised by the largest bought health upgrade
    const std::string upgrades = file::ReadTextFile(u"td/upgrades.xml");
    const std::regex maxHp(R"re(name="maxHP"\s+value="(\d+)")re");
    for (auto it = std::sregex_iterator(upgrades.begin(), upgrades.end(), maxHp); it != std::sregex_iterator(); ++it) {
        // The largest single upgrade is taken and upgrades are not summed: values of 5 and 10 give
        // 25 + 10 = 35, measured as "35/35". The pattern expects the value attribute right after
        // the name, and with no match the base of 25 stays.
        health = std::max(health, 25 + std::stoi((*it)[1]));
    }
    size_t waves = 0;
    for (const auto& [episode, path] : levelDocuments()) {
        TDLevel level;
        ASSERT_EQ(level.load(path, nullptr), QV_OK) << base::ToNarrowString(path);
        // The highest wave count over both modes decides the width, since the same rectangle
        // serves all levels.
        waves = std::max(waves, level.waves().size());
    }
    std::map<base::WString, base::WString> strings;
    readLocalStrings(file::ReadTextFile(LocalStrings::kPath), strings);
    const std::string count = std::to_string(waves);
    // The map's index operator inserts an empty text for an absent key, so then only the numbers
    // would be measured. EveryStringKeyHasAText is the test that reports the absence.
    const std::pair<const char*, std::u16string> longest[] = {
        {"text/mana", base::ToWideString(std::to_string(health) + "/" + std::to_string(health))},
        {"text/waves", strings[u"game_wave"] + base::ToWideString(" " + count + "/" + count)},
        {"text/coins", u"99999"},
        {"text/crystals", u"9999"},
    };
    const std::unique_ptr<file::ImageContainer> layout = openLayout(u"td/ui");
    ASSERT_NE(layout, nullptr);
    for (const auto& [name, text] : longest) {
        const base::ImageInfo* rect = layout->GetImageInfo(base::ToWideString(name));
        ASSERT_NE(rect, nullptr) << name;
        // Expectations rather than assertions, so that one narrow rectangle does not hide the
        // others.
        EXPECT_GE(rect->mRect.w, textWidth(font, text)) << name << " \"" << base::ToNarrowString(text) << "\"";
        EXPECT_GE(rect->mRect.h, font.mLineHeight) << name;
    }
}

// Each level names its picture: a layout whose root layers hold a ground that covers the design area and
// whose "fx" group places the ambient effects.
TEST_F(SampleNamesTest, EveryLevelPictureHasItsGroundAndItsAmbientPoints) {
    std::vector<std::string> missing;
    std::set<std::string> pictures;
    for (const auto& [episode, path] : levelDocuments()) {
        TDLevel level;
        ASSERT_EQ(level.load(path, nullptr), QV_OK) << base::ToNarrowString(path);
        // The last path component is cut off to get the layout's folder, so "a/b" gives "a".
        // Without a slash, rfind returns npos and the whole path is kept.
        const std::string folder = level.picturePath().substr(0, level.picturePath().rfind('/'));
        // Levels may share a picture. It is checked once, and a layout that does not open is
        // reported with the first level that named it.
        if (!pictures.insert(folder).second) {
            continue;
        }
        const base::WString document = base::ToWideString("td/data/" + folder);
        const std::unique_ptr<file::ImageContainer> layout = openLayout(document);
        if (!layout || layout->GetLayerCount() == 0) {
            missing.push_back("picture td/data/" + folder + " of " + base::ToNarrowString(path));
            continue;
        }
        bool covered = false;
        for (const base::WString& name : layersIn(*layout, u"")) {
            const math::RectF& r = layout->GetImageInfo(name)->mRect;
            // One single layer has to cover the 1024 x 768 area; two halves side by side do not
            // count. A layer at x = -10 must be at least 1034 wide to reach the right edge.
            covered = covered || (r.x <= 0 && r.y <= 0 && r.x + r.w >= 1024 && r.y + r.h >= 768);
            if (!layout->FileExists(name)) {
                missing.push_back("td/data/" + folder + " layer " + base::ToNarrowString(name));
            }
        }
        if (!covered) {
            missing.push_back("td/data/" + folder + ": a ground over the whole design area");
        }
        if (layersIn(*layout, u"fx").empty()) {
            missing.push_back("td/data/" + folder + ": ambient points in \"fx\"");
        }
    }
    // Also fails when no levels were listed at all, in which case the loop above would have found
    // nothing to complain about.
    EXPECT_GT(pictures.size(), 1u);
    EXPECT_TRUE(missing.empty()) << "missing:" << joined(missing);
}

}  // namespace
