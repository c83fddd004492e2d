/*
 * Exercises the player's stored settings, level results, gems, spots, upgrades and profile names
 * over a fresh profiles file and a fake map. Tests go through PlayerProfile and then look at three
 * places: the value returned, the XML element in memory, and the text that reached the disk. Reads
 * are not free of side effects, since a getter may create what it lacks and some save at once, so
 * many checks wrap a call in Saves. Odd stored values are planted directly in the element before
 * the profile reads them.
 */
#include "support/LogCapture.h"
#include "td/PlayerProfile.h"

#include "ProfileFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tinyxml2::XMLElement;
using Names = std::vector<base::WString>;

// A profile record over a fresh profiles file; two episodes of 4 and 3 normal and 2 and 0 hardcore levels.
struct Record {
    // The profile is built on pointers to files and map, so it is declared after both and
    // destroyed before them.
    test::ProfilesFolder files;
    test::FakeMap map;
    std::unique_ptr<PlayerProfile> profile;

    Record() {
        map.levelCounts = {{0, 4}, {1, 3}};
        map.hardcoreLevelCounts = {{0, 2}, {1, 0}};
        // Upgrade id and number of steps. Steps count from 0 and -1 means not bought, so upgrade
        // 10 goes up to 2 and upgrade 11 up to 1.
        map.upgrades = {{10, 3}, {11, 2}};
        profile = std::make_unique<PlayerProfile>(&map, &files.profiles);
        // The map and the profile refer to each other, so this link can be set only once the
        // profile exists.
        map.profile = profile.get();
    }
    // Fetched anew on each call, because creating, selecting or deleting a profile changes which
    // element is current.
    XMLElement* Element() { return files.profiles.GetCurrentProfile(); }
    // Reads the file on disk, so changes still held in memory do not show here.
    std::string Saved() { return files.dir.Read("profiles.xml"); }
    // Stores a result with nothing but its stars set. It takes the normal saving path, so it also
    // has that path's side effects, such as moving the last episode.
    void Stars(int episode, int level, int mode, int stars) {
        TDLevelResult result;
        result.stars = stars;
        profile->saveLevelResult(episode, level, mode, result);
    }
};

TEST(PlayerProfile, EmptyProfileReadsTheDefaults) {
    struct Case {
        const char* what;
        std::function<double(PlayerProfile&)> read;
        double expected;
        // Whether the read alone saves the file. Reading an upgrade does, for instance, because
        // the missing upgrade list is created and stored first.
        bool saves;
    };
    const Case cases[] = {
        {"sound volume", [](PlayerProfile& p) { return p.getSoundVolume(); }, 1.0, false},
        {"music volume", [](PlayerProfile& p) { return p.getMusicVolume(); }, 1.0, false},
        {"full screen", [](PlayerProfile& p) { return p.isFullscreen(); }, 1, false},
        {"mode", [](PlayerProfile& p) { return p.getMode(); }, 0, false},
        {"gems", [](PlayerProfile& p) { return p.getGems(); }, 0, false},
        {"tutorial offered", [](PlayerProfile& p) { return p.isTutorialAvailable(); }, 1, false},
        {"tutorial step", [](PlayerProfile& p) { return p.getTutorialStepState(3); }, 0, true},
        {"tutorial parameter", [](PlayerProfile& p) { return p.getTutorialParam("dropChanceOverride"); }, 0, true},
        {"episode visited", [](PlayerProfile& p) { return p.getEpisodeVisited(1, 3); }, 0, false},
        {"event seen", [](PlayerProfile& p) { return p.isEventSeen(0); }, 0, false},
        {"last episode", [](PlayerProfile& p) { return p.getLastEpisode(); }, 0, false},
        {"upgrade", [](PlayerProfile& p) { return p.getUpgradeLevel(10); }, -1, true},
        {"level result", [](PlayerProfile& p) { return p.getLevelResult(1, 2, 0).getTotalScore(); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each case: an element created by an earlier read would change whether
        // the next one saves.
        Record r;
        double value = 0;
        EXPECT_EQ(r.files.Saves([&] { value = c.read(*r.profile); }), c.saves);
        EXPECT_EQ(value, c.expected);
    }
}

// A missing element means the default (volume 1, full screen on, tutorial offered), but an element
// that is there without its attribute reads as 0 or false.
TEST(PlayerProfile, ElementsWithoutTheirAttributeReadOtherwise) {
    Record r;
    r.Element()->InsertNewChildElement("sound");
    r.Element()->InsertNewChildElement("fs");
    r.Element()->InsertNewChildElement("tutorial");
    EXPECT_EQ(r.profile->getSoundVolume(), 0.0f);
    EXPECT_FALSE(r.profile->isFullscreen());
    EXPECT_FALSE(r.profile->isTutorialAvailable());
}

TEST(PlayerProfile, CreatedPartsReachTheDiskWithTheNextSave) {
    Record r;
    // These two reads create their elements in memory without saving, so it takes the explicit
    // save to bring them to the file.
    r.profile->getSoundVolume();
    r.profile->isFullscreen();
    r.profile->save();
    const std::string saved = r.Saved();
    EXPECT_NE(saved.find("<sound v=\"1\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<fs v=\"true\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("version=\"4\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<towers/>"), std::string::npos) << saved;
}

TEST(PlayerProfile, VolumeOutsideItsRangeIsCorrectedOnce) {
    Record r;
    r.Element()->InsertNewChildElement("music")->SetAttribute("v", "7.5");
    // NaN compares false with both bounds, so a plain range check would let it through; it has to
    // read as 0.
    r.Element()->InsertNewChildElement("sound")->SetAttribute("v", "nan");
    test::CaptureMainLog().Clear();
    EXPECT_EQ(r.profile->getMusicVolume(), 1.0f);
    EXPECT_EQ(r.profile->getMusicVolume(), 1.0f);
    EXPECT_EQ(r.profile->getSoundVolume(), 0.0f);
    // Three reads give two lines: the second read of the music volume finds the corrected value
    // and logs nothing.
    EXPECT_EQ(test::CaptureMainLog().text.size(), 2u);
}

TEST(PlayerProfile, LevelResultKeepsTheBestStarsAndScore) {
    Record r;
    TDLevelResult first;
    first.kills = 900;
    first.healthBonus = 300;
    first.combo = 40;
    first.stars = 3;
    first.gems = 2;
    r.profile->saveLevelResult(1, 2, 0, first);

    TDLevelResult second;
    second.kills = 500;
    second.healthBonus = 100;
    second.combo = 10;
    second.stars = 1;
    second.gems = 5;
    // A worse result is still saved. Its score is 500 + 100 = 600 against the first one's 900 +
    // 300 = 1200, so high and stars keep the old values while kills, combo and gems take the new
    // ones.
    EXPECT_TRUE(r.files.Saves([&] { r.profile->saveLevelResult(1, 2, 0, second); }));

    const TDLevelResult stored = r.profile->getLevelResult(1, 2, 0);
    EXPECT_EQ(stored.stars, 3);
    EXPECT_EQ(stored.high, 1200);
    EXPECT_EQ(stored.kills, 500);
    EXPECT_EQ(stored.combo, 10);
    EXPECT_EQ(stored.gems, 5);
    // The record holds the last run's gems, but the player's total adds up over both runs: 2 + 5.
    EXPECT_EQ(r.profile->getGems(), 7);
    EXPECT_EQ(r.profile->getLastEpisode(), 1);
    EXPECT_EQ(r.profile->getLevelResult(1, 2, 3).stars, 0) << "records are kept per mode";
}

TEST(PlayerProfile, FirstUnplayedLevelOfAnUntouchedEpisodeLeavesBareRecords) {
    Record r;
    // The query itself leaves a level element behind that holds just its place and no result, so
    // the presence of an element does not mean that the level was played.
    EXPECT_EQ(r.profile->firstUnplayedLevel(1, 0), 0);
    r.profile->save();
    EXPECT_NE(r.Saved().find("<level n=\"0\" episode=\"1\" mode=\"0\"/>"), std::string::npos) << r.Saved();
}

TEST(PlayerProfile, FirstUnplayedLevelAndOpenLevels) {
    Record r;
    r.Stars(0, 0, 0, 2);
    r.Stars(0, 1, 0, 1);
    // Levels 0 and 1 have stars, so level 2 is the first without and is open, while level 3 stays
    // closed.
    EXPECT_EQ(r.profile->firstUnplayedLevel(0, 0), 2);
    EXPECT_TRUE(r.profile->isLevelOpen(0, 2, 0));
    EXPECT_FALSE(r.profile->isLevelOpen(0, 3, 0));

    r.Stars(0, 0, 3, 1);
    r.Stars(0, 1, 3, 1);
    EXPECT_EQ(r.profile->firstUnplayedLevel(0, 3), 1) << "two hardcore levels, all won: the last";
    // Stars are summed over the modes: 2 + 1 normal and 1 + 1 hardcore. Episode -1 stands for all
    // episodes.
    EXPECT_EQ(r.profile->countStars(0), 5);
    EXPECT_EQ(r.profile->countStars(1), 0);
    EXPECT_EQ(r.profile->countStars(-1), 5);
}

TEST(PlayerProfile, BestProgressIsTheHighestUnlockedEpisodeAndItsBestLevel) {
    Record r;
    int episode = -1;
    int level = -1;
    r.profile->getBestProgress(episode, level);
    EXPECT_EQ(std::make_pair(episode, level), std::make_pair(0, 0));

    r.map.unlockedEpisodes = {0, 1};
    r.Stars(0, 3, 0, 3);
    r.Stars(1, 1, 0, 2);
    r.Stars(1, 2, 3, 1);  // another mode
    // Episode 1 wins over episode 0 although the latter has a higher level and more stars. Within
    // it level 1 is chosen, because level 2 was won in mode 3 only.
    r.profile->getBestProgress(episode, level);
    EXPECT_EQ(std::make_pair(episode, level), std::make_pair(1, 1));
}

TEST(PlayerProfile, GemsAndEpisodeMarks) {
    Record r;
    EXPECT_TRUE(r.files.Saves([&] { r.profile->addGems(4); }));
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setGems(9); }));
    r.profile->addGems(-2);
    EXPECT_EQ(r.profile->getGems(), 7);

    // Mode 3 is stored under the suffix h and mode 1 under n, as attributes of one shared element.
    // That is why episode 0 reads 2 in mode 3 but still 0 in mode 1.
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setEpisodeVisited(0, 3, 2); }));
    r.profile->setEpisodeVisited(2, 1, 5);
    r.profile->setEventSeen(0);
    EXPECT_EQ(r.profile->getEpisodeVisited(0, 3), 2);
    EXPECT_EQ(r.profile->getEpisodeVisited(0, 1), 0);
    EXPECT_TRUE(r.profile->isEventSeen(0));
    EXPECT_FALSE(r.profile->isEventSeen(1));
    EXPECT_NE(r.Saved().find("<episodeVisited episode0h=\"2\" episode2n=\"5\" event0=\"true\"/>"), std::string::npos)
        << r.Saved();
}

TEST(PlayerProfile, SettersSaveAtOnce) {
    Record r;
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setSoundVolume(0.25f); }));
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setMusicVolume(0.5f); }));
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setMode(2); }));
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setFullscreen(false); }));
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setTutorialAvailable(false); }));
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setTutorialStepState(4, 2); }));
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setTutorialParam("dropChanceOverride", 1); }));
    // 0.25 and 0.5 have exact binary values, so they can be compared for equality after being
    // stored as text.
    EXPECT_EQ(r.profile->getSoundVolume(), 0.25f);
    EXPECT_EQ(r.profile->getMusicVolume(), 0.5f);
    EXPECT_EQ(r.profile->getMode(), 2);
    EXPECT_FALSE(r.profile->isFullscreen());
    EXPECT_FALSE(r.profile->isTutorialAvailable());
    // A step that is already stored is read without saving, unlike the missing step in
    // EmptyProfileReadsTheDefaults.
    EXPECT_FALSE(r.files.Saves([&] { EXPECT_EQ(r.profile->getTutorialStepState(4), 2); }));
    EXPECT_EQ(r.profile->getTutorialParam("dropChanceOverride"), 1);
    // Parameter names are case-sensitive.
    EXPECT_EQ(r.profile->getTutorialParam("dropchanceoverride"), 0);
}

TEST(PlayerProfile, OwnedSpotsCountInTheirModeClassOnly) {
    Record r;
    // The mode is not an argument: the profile takes it from the map at each call, so the test
    // switches it there before adding and before asking.
    r.map.mode = 3;
    r.profile->addOwnedSpot(u"#4", 0, 1);
    r.map.mode = 1;
    // The accented id checks that a spot name outside ASCII is still found after being stored.
    EXPECT_TRUE(r.files.Saves([&] { r.profile->addOwnedSpot(u"#\u00e9", 0, 2); }));

    EXPECT_FALSE(r.profile->isSpotOwned(u"#4", 0, 1));
    EXPECT_TRUE(r.profile->isSpotOwned(u"#\u00e9", 0, 2));
    r.map.mode = 0;
    EXPECT_TRUE(r.profile->isSpotOwned(u"#\u00e9", 0, 2)) << "modes 0 to 2 share their spots";
    EXPECT_FALSE(r.profile->isSpotOwned(u"#\u00e9", 0, 3));
    r.map.mode = 3;
    EXPECT_TRUE(r.profile->isSpotOwned(u"#4", 0, 1));
    EXPECT_FALSE(r.profile->isSpotOwned(u"#\u00e9", 0, 2));
}

TEST(PlayerProfile, UpgradeListIsCreatedWithEveryUpgradeUnbought) {
    Record r;
    // Asking for one upgrade creates the list for all upgrades of the map and saves it, so id 10
    // is in the file as well.
    EXPECT_EQ(r.profile->getUpgradeLevel(11), -1);
    EXPECT_NE(r.Saved().find("<upgrades>\n            <upgrade id=\"10\" level=\"-1\"/>\n"
                             "            <upgrade id=\"11\" level=\"-1\"/>\n        </upgrades>"),
              std::string::npos)
        << r.Saved();

    EXPECT_EQ(r.profile->getUpgradeLevel(99), -1);
    EXPECT_EQ(r.profile->getUpgradeLevel(99), -1);
    // Id 99 is not among the map's upgrades. Reading it gives -1, yet setting it stores an element
    // for it all the same.
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setUpgradeLevel(99, 0); }));
    EXPECT_TRUE(r.files.Saves([&] { r.profile->setUpgradeLevel(10, 2); }));
    EXPECT_EQ(r.profile->getUpgradeLevel(99), 0);
    EXPECT_NE(r.Saved().find("<upgrade id=\"99\" level=\"0\"/>"), std::string::npos) << r.Saved();
    EXPECT_NE(r.Saved().find("<upgrade id=\"10\" level=\"2\"/>"), std::string::npos) << r.Saved();
}

TEST(PlayerProfile, StoredUpgradeStepsAreReadSafely) {
    Record r;
    // Planted before the first upgrade is read, so that the profile finds this list instead of
    // creating one.
    XMLElement* list = r.Element()->InsertNewChildElement("upgrades");
    const std::pair<int, int> stored[] = {{10, 1}, {11, 9}, {12, 4}, {13, -7}};
    for (const auto& [id, level] : stored) {
        XMLElement* upgrade = list->InsertNewChildElement("upgrade");
        upgrade->SetAttribute("id", id);
        upgrade->SetAttribute("level", level);
    }
    test::CaptureMainLog().Clear();
    EXPECT_EQ(r.profile->getUpgradeLevel(10), 1);
    EXPECT_EQ(r.profile->getUpgradeLevel(11), 1) << "beyond its two steps: the last one";
    EXPECT_EQ(r.profile->getUpgradeLevel(11), 1);
    EXPECT_EQ(r.profile->getUpgradeLevel(12), 4) << "an upgrade the list does not know keeps its value";
    // Id 13 is unknown as well, but a value below -1 is still raised to -1, whereas the 4 of id 12
    // has no known upper limit to be held to.
    EXPECT_EQ(r.profile->getUpgradeLevel(13), -1);
    // Three of the reads return something other than the stored value (11 twice and 13 once), but
    // there are two lines, so a correction is not logged at every read.
    EXPECT_EQ(test::CaptureMainLog().text.size(), 2u);

    r.map.mode = 3;
    // In hardcore mode a bought upgrade reads as not bought. This changes the answer only; the
    // stored step must survive for the other modes.
    EXPECT_EQ(r.profile->getUpgradeLevel(10), -1);
    EXPECT_EQ(list->FirstChildElement("upgrade")->IntAttribute("level"), 1) << "the stored step stays";
}

TEST(PlayerProfile, NamesListTheProfilesFromTheSecondOn) {
    Record r;
    // A profile exists from the start, the default one, but it is left out of the names and has an
    // empty name itself.
    EXPECT_TRUE(r.profile->getNames().empty());
    EXPECT_TRUE(r.profile->getCurrentName().empty()) << "a first run has no player name";

    r.profile->createProfile(u"Ann");
    EXPECT_EQ(r.profile->getNames(), Names{u"Ann"});
    EXPECT_EQ(r.profile->getCurrentName(), u"Ann");
    r.profile->createProfile(u"Bob");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(r.profile->getNames(), (Names{u"Ann", u"Bob"}));
    EXPECT_EQ(r.profile->getCurrentName(), u"Bob");
}

TEST(PlayerProfile, SelectingRebindsAndTellsTheLevelController) {
    Record r;
    r.profile->setGems(3);
    r.profile->setMode(1);
    r.profile->setUpgradeLevel(10, 0);
    int gemsSeen = -1;
    int modeSeen = -1;
    // The callback reads back through the profile, which proves that it is already bound to the
    // new element when the map is told. The starting -1 would show that no call came.
    r.map.selected = [&] {
        gemsSeen = r.profile->getGems();
        modeSeen = r.profile->getMode();
    };
    EXPECT_TRUE(r.files.Saves([&] { r.profile->createProfile(u"Ann"); }));
    EXPECT_EQ(gemsSeen, 0);
    EXPECT_EQ(modeSeen, 0) << "the mode cache belongs to the old profile";
    EXPECT_EQ(r.profile->getUpgradeLevel(10), -1);

    // Going back restores 3 gems, mode 1 and step 0: each profile keeps its own values, and
    // creating Ann left these untouched.
    r.profile->selectProfile(file::Profiles::kDefaultProfileName);
    EXPECT_EQ(gemsSeen, 3);
    EXPECT_EQ(modeSeen, 1);
    EXPECT_EQ(r.profile->getUpgradeLevel(10), 0);
}

TEST(PlayerProfile, RenameKeepsTheProfileAndItsProgress) {
    Record r;
    r.profile->createProfile(u"Ann");
    r.profile->setGems(12);
    EXPECT_TRUE(r.files.Saves([&] { r.profile->renameCurrentProfile(u"Anna"); }));
    EXPECT_EQ(r.profile->getCurrentName(), u"Anna");
    EXPECT_EQ(r.profile->getNames(), Names{u"Anna"});
    EXPECT_EQ(r.profile->getGems(), 12);
}

TEST(PlayerProfile, DeletingSelectsTheSecondProfileOrTheOneLeft) {
    Record r;
    r.profile->createProfile(u"Ann");
    r.profile->createProfile(u"Bob");
    // Set while Bob is current, so the 5 gems later tell whether Bob's element is the one bound.
    r.profile->setGems(5);
    r.profile->createProfile(u"Cid");
    int selections = 0;
    // Set after the three profiles were created, so their selections are not counted.
    r.map.selected = [&] { ++selections; };

    // The order is default, Ann, Bob, Cid. Without Cid the second profile is Ann, and without Ann
    // it is Bob.
    r.profile->deleteCurrentProfile();
    EXPECT_EQ(r.profile->getCurrentName(), u"Ann");
    EXPECT_EQ(r.profile->getNames(), (Names{u"Ann", u"Bob"}));
    r.profile->deleteCurrentProfile();
    EXPECT_EQ(r.profile->getCurrentName(), u"Bob");
    EXPECT_EQ(r.profile->getGems(), 5) << "bound to the profile now current";
    EXPECT_EQ(selections, 2);

    // With Bob gone just the default profile is left, so there is no second one to select and the
    // default becomes current.
    r.profile->deleteCurrentProfile();
    EXPECT_TRUE(r.profile->getNames().empty());
    EXPECT_TRUE(r.profile->getCurrentName().empty());
    EXPECT_EQ(r.files.profiles.GetCurrentProfileName(), file::Profiles::kDefaultProfileName);
    EXPECT_EQ(r.Element(), r.files.profiles.GetCurrentProfile());
}

}  // namespace
