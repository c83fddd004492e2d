/*
 * Checks the path from a sound sheet's text to audible samples: parsing rows, choosing the row for
 * a tag, and playing its file at the right volume. Most tests use a mixer that advances only when
 * asked to render, so exact sample values can be compared without waiting. The fixture writes
 * audio files and a sheet into a temporary folder that is also the current directory, because the
 * tags load by relative path. One test goes through SDL's disk driver in real time instead, and
 * the last one covers how tag names are formed from a pattern and an id.
 */
#include "Core/Sound/SoundSystem.h"
#include "Platform/Audio/TestBackend.h"
#include "ProfileFixture.h"
#include "support/AudioLevel.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "td/PlayerProfile.h"
#include "td/SoundTags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace vx {

// This has to live in the row's own namespace: comparing two vectors of rows looks the operator up
// through the argument type. Volumes are compared exactly, which works because the expected values
// are literals of the same decimal text.
bool operator==(const SoundSheetRow& a, const SoundSheetRow& b) {
    return a.name == b.name && a.file == b.file && a.volume == b.volume && a.group == b.group;
}

// GoogleTest finds this by the same lookup and uses it to print rows in a failure message.
void PrintTo(const SoundSheetRow& row, std::ostream* out) {
    *out << "{" << row.name << ", " << row.file << ", " << row.volume << ", " << row.group << "}";
}

}  // namespace vx

namespace {

// The fixture class calls this after it has changed the current directory, so QV_FIXTURES has to
// be a path that still resolves from there.
std::string readFixture(const std::string& name) {
    return test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/audio/" + name);
}

// The fixture ramp: frame i holds (i % 1000) * 16 / 32768, so the mix shows the gain exactly.
float ramp(std::size_t frame) {
    // Frame 500 gives 8000 / 32768, about 0.244, and frame 1000 is back at 0. The peak is 999 * 16
    // / 32768, about 0.488, so one copy at full volume does not clip.
    return static_cast<float>((frame % 1000) * 16) / 32768.f;
}

// The name is used just to label a failure; the text is a whole sheet, and the rows are expected
// in sheet order.
struct SheetCase {
    const char* name;
    const char* text;
    std::vector<vx::SoundSheetRow> expected;
};

// A row keeps four values, so the fifth field of the first case, 7, leaves no trace in the result.
// Absent or unreadable numbers end up as 0, including "0,5", where reading stops at the comma.
TEST(SoundSheet, LinesBecomeRows) {
    const SheetCase cases[] = {
        {"all five fields", "buildTower;build.ogg;0.8;2;7", {{"buildTower", "build.ogg", 0.8f, 2}}},
        {"every space goes, also inside names", " build Tower ; my sound.ogg ; 1 ", {{"buildTower", "mysound.ogg", 1.f, 0}}},
        {"tabs around fields are trimmed", "\tsimple\t;\tclick.ogg\t", {{"simple", "click.ogg", 0.f, 0}}},
        {"missing fields stay 0", "simple", {{"simple", "", 0.f, 0}}},
        {"a name without a file is kept", "quiet;;1;3", {{"quiet", "", 1.f, 3}}},
        {"comments and blank lines define nothing", "# tag;file\n\n #x;y.ogg\n\r\na;b.ogg\r\n", {{"a", "b.ogg", 0.f, 0}}},
        {"a decimal comma reads up to the comma", "a;b;0,5", {{"a", "b", 0.f, 0}}},
        {"rows keep their order, duplicates too", "a;1.ogg\nb;2.ogg\na;3.ogg",
         {{"a", "1.ogg", 0.f, 0}, {"b", "2.ogg", 0.f, 0}, {"a", "3.ogg", 0.f, 0}}},
    };
    for (const SheetCase& c : cases) {
        EXPECT_EQ(vx::readSoundSheet(c.text), c.expected) << c.name;
    }
}

// Tags on a temporary data root through a sound system mixed by hand; the volumes come from a profile.
class SoundTagsTest : public ::testing::Test {
protected:
    // Sheets in these tests name bare files such as ramp.wav, and the tags find them under
    // td/data/sound; the music test passes its full relative path instead.
    SoundTagsTest() {
        mRoot.Write("td/data/sound/ramp.wav", readFixture("ramp.wav"));
        mRoot.Write("td/data/sound/tone.ogg", readFixture("tone.ogg"));
        mRoot.Write("td/data/music/a.ogg", readFixture("music_a.ogg"));
        auto backend = std::make_unique<audio::TestBackend>();
        // The raw pointer is taken before ownership moves into the audio device. It stays usable
        // for as long as the sound system keeps that device.
        mClock = backend.get();
        mSystem = std::make_unique<SoundSystem>(std::make_shared<audio::Device>(std::move(backend)), mResources);
        mTags = std::make_unique<vx::SoundTags>(*mSystem);
        mTags->setProfile(&mProfile);
    }

    // The sheet is written to the path the tags are then asked to read, so calling this again in
    // one test overwrites the earlier sheet.
    void loadSheet(const std::string& text) {
        mRoot.Write("td/sounds_sheet.csv", text);
        ASSERT_TRUE(mTags->loadSheet(vx::SoundTags::kSheetPath));
    }

    // The order matters: the folder exists before it becomes the current directory, and the
    // resources and profile exist before the system and tags that refer to them. Destruction runs
    // the other way, so the tags go before the system they play through.
    test::TempDir mRoot;
    test::ScopedCurrentDirectory mCurrent{mRoot.Path()};
    test::ProfilesFolder mProfiles;
    PlayerProfile mProfile{nullptr, &mProfiles.profiles};
    resource::ResourceManager mResources;
    audio::TestBackend* mClock;
    std::unique_ptr<SoundSystem> mSystem;
    std::unique_ptr<vx::SoundTags> mTags;
};

// The first row of "a" has no file and is passed over, so its second row decides. The line
// starting with # is a comment, which is why neither "#c" nor "c" is a tag.
TEST_F(SoundTagsTest, TheFirstRowOfATagWithAFilePlays) {
    loadSheet("a;;1;0;0\na;ramp.wav\nb;tone\na;tone.ogg\n#c;ramp.wav\nmissing;none.ogg\n");
    EXPECT_TRUE(mTags->play(u"a"));
    const auto out = mClock->Render(600);
    // The mix is interleaved stereo, so frame 500 starts at index 1000 with the left channel.
    EXPECT_FLOAT_EQ(out[2 * 500], ramp(500)) << "the ramp of the second row, not the tone of the fourth";

    EXPECT_TRUE(mTags->play(u"missing")) << "a row with a file counts even when the file cannot play";
    EXPECT_FALSE(mTags->play(u"#c"));
    EXPECT_FALSE(mTags->play(u"c"));
    EXPECT_FALSE(mTags->play(u"A")) << "tags are case-sensitive";
}

TEST_F(SoundTagsTest, ASilentTagPlaysNothing) {
    loadSheet("quiet;;1;0;0\n");
    EXPECT_FALSE(mTags->play(u"quiet"));
    EXPECT_EQ(test::PeakLevel(mClock->Render(100)), 0.f);
}

// The second play comes 300 frames into the first. Were both copies heard, the sample checked
// below would hold ramp(309) + ramp(9), about 0.155, instead of ramp(9), about 0.004.
TEST_F(SoundTagsTest, PlayingAgainRestartsInsteadOfOverlapping) {
    loadSheet("a;ramp.wav\n");
    mTags->play(u"a");
    mClock->Render(300);
    mTags->play(u"a");
    const auto out = mClock->Render(10);
    EXPECT_FLOAT_EQ(out[2 * 9], ramp(9)) << "one copy, from its start";
}

TEST_F(SoundTagsTest, EachPlayTakesTheProfilesSoundVolumeOfThatMoment) {
    loadSheet("a;ramp.wav\n");
    mProfile.setSoundVolume(0.5f);
    mTags->play(u"a");
    EXPECT_FLOAT_EQ(mClock->Render(600)[2 * 500], 0.5f * ramp(500));
    mProfile.setSoundVolume(0.25f);
    // 600 frames have been rendered already, so frame 5 of this block is frame 605 of the sound.
    // It still carries the factor 0.5 although the profile now says 0.25.
    EXPECT_FLOAT_EQ(mClock->Render(10)[2 * 5], 0.5f * ramp(605)) << "a playing sound keeps its volume";
    mTags->play(u"a");
    EXPECT_FLOAT_EQ(mClock->Render(600)[2 * 500], 0.25f * ramp(500));
}

// The second sheet lacks "a", so that tag must disappear instead of surviving from the first
// sheet.
TEST_F(SoundTagsTest, LoadingASheetReplacesEveryTag) {
    loadSheet("a;ramp.wav\nb;ramp.wav\n");
    loadSheet("b;tone.ogg\n");
    EXPECT_FALSE(mTags->play(u"a"));
    EXPECT_TRUE(mTags->play(u"b"));
    ASSERT_EQ(mTags->getTags().size(), 1u);
    EXPECT_EQ(mTags->getTags()[0].file, u"tone.ogg");
    std::filesystem::remove(mRoot.Path() / "td/sounds_sheet.csv");
    // Loading reports success even though the file is gone, so callers cannot use the result to
    // learn whether a sheet exists.
    EXPECT_TRUE(mTags->loadSheet(vx::SoundTags::kSheetPath));
    EXPECT_TRUE(mTags->getTags().empty()) << "a missing sheet leaves no tags";
}

TEST_F(SoundTagsTest, MusicPlaysOverAndOverAtTheProfilesMusicVolume) {
    mProfile.setMusicVolume(0.5f);
    mTags->playMusic(u"td/data/music/a.ogg");  // 1.5 s at amplitude 0.5
    float peak = 0.f;
    // Sixty slices of 0.05 s make 3 s, twice the length of the track. Pumping after each slice
    // lets the sound system react to the end of the track soon after it happens.
    for (int frame = 0; frame < 60; ++frame) {
        peak = std::max(peak, test::PeakLevel(mClock->RenderSeconds(0.05)));
        mSystem->PumpSyncs();
    }
    // Amplitude 0.5 times music volume 0.5 gives 0.25. The tolerance is needed because the file is
    // Ogg, a lossy format, unlike the exact WAV ramp.
    EXPECT_NEAR(peak, 0.25f, 0.03f);
    EXPECT_EQ(mSystem->GetNextMusic(), "td/data/music/a.ogg") << "a one-track playlist";
    EXPECT_NEAR(test::PeakLevel(mClock->RenderSeconds(0.2)), 0.25f, 0.03f) << "playing again after its end";
}

// With the profile detached, the 0.5 set on the sound system itself is what scales the ramp.
TEST_F(SoundTagsTest, WithoutAProfileTheSoundSystemsVolumesApply) {
    loadSheet("a;ramp.wav\n");
    mTags->setProfile(nullptr);
    mSystem->SetSoundVolume(0.5f);
    mTags->play(u"a");
    EXPECT_FLOAT_EQ(mClock->Render(600)[2 * 500], 0.5f * ramp(500));
}

// The whole way out: the sheet, the real sound system and SDL's disk driver, which writes what it mixes.
TEST(SoundTagsSdlTest, TheTagsFileIsHeardAtTheProfilesVolume) {
    test::TempDir root;
    test::ScopedCurrentDirectory current(root.Path());
    root.Write("td/data/sound/tone.ogg", readFixture("tone.ogg"));  // 0.5 s of 440 Hz at amplitude 0.5
    root.Write("td/sounds_sheet.csv", "buildTower;tone.ogg;1;0;0\n");
    test::ProfilesFolder profiles;
    PlayerProfile profile(nullptr, &profiles.profiles);
    const auto output = root.Path() / "out.raw";
    // Both variables are set before the sound system is created, since SDL reads them when it
    // picks and opens its audio device.
    const test::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    const test::ScopedEnvironment file("SDL_DISKAUDIOFILE", output.string());
    {
        // The inner scope ends the sound system before the output is read, so that the driver has
        // finished with the file. The tags are declared second and therefore go first.
        SoundSystem system;
        vx::SoundTags tags(system);
        tags.setProfile(&profile);
        ASSERT_TRUE(tags.loadSheet(vx::SoundTags::kSheetPath));
        for (const float volume : {1.f, 0.5f}) {
            profile.setSoundVolume(volume);
            ASSERT_TRUE(tags.play(u"buildTower"));
            // This driver runs in real time. The tone lasts 0.5 s, so waiting 0.7 s leaves about
            // 0.2 s of silence before the next play.
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
    }
    const std::vector<float> stereo = test::ReadFloatFile(output);
    const std::size_t frames = stereo.size() / 2;
    std::size_t first = 0;
    // Skips the silence written before the first play, whose length depends on timing, by looking
    // for the first non-zero left sample.
    while (first < frames && stereo[2 * first] == 0.f) {
        ++first;
    }
    ASSERT_LT(first, frames) << "the output is silent";
    // 0.6 s at 44100 frames per second is 26460 frames, which falls in the silent gap between 0.5
    // s and 0.7 s with about 0.1 s to spare on either side.
    const std::size_t second = first + 44100 * 6 / 10;  // the first play has ended, the second not begun
    EXPECT_NEAR(test::PeakLevel(stereo, first, second), 0.5f, 0.05f);
    EXPECT_NEAR(test::PeakLevel(stereo, second), 0.25f, 0.03f);
}

// The kept tags are told apart by pattern and by id alike.
TEST(SoundTagTest, EachPatternAndIdKeepsItsOwnTag) {
    // The cases share a pattern with different ids, and an id with different patterns, so a store
    // keyed by just one of the two would return a wrong tag.
    const struct {
        std::u16string_view pattern;
        int id;
        const char16_t* tag;
    } cases[] = {{u"enemy%ddie", 3, u"enemy3die"},
                 {u"enemy%ddie", 12, u"enemy12die"},
                 {u"enemy%dhit", 3, u"enemy3hit"},
                 {u"tower%dshot", 10000, u"tower10000shot"}};
    // The first round forms the tags and the second asks for them again, so a kept tag overwritten
    // by a later one would show up.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            EXPECT_EQ(vx::soundTag(c.pattern, c.id), c.tag) << "round " << round;
        }
    }
}

}  // namespace
