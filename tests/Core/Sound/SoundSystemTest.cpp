/*
 * These tests drive SoundSystem through a backend whose Render call moves the output on by a
 * chosen number of frames, so fades, track ends and restarts show up as peak levels without
 * waiting in real time. The fixture writes its sound files, makes their folder current, then
 * builds the backend, the device and the system on top of each other. Play renders in short steps
 * and pumps the syncs between them, because track changes need both the passing output and the
 * pump. The tests outside the fixture build their own objects to cover destruction order, the real
 * SDL output and a device that fails to open.
 */
#include "Core/Sound/ResourceSound.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/File/FileManager.h"
#include "Core/File/PackBuilder.h"
#include "Platform/Audio/TestBackend.h"
#include "support/AudioLevel.h"
#include "support/LogCapture.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace {

// Play turns seconds into frames with this rate, and 44100 / 60 gives its step of 735 frames.
constexpr int kRate = 44100;
// The tracks: a lasts 1.5 s at amplitude 0.5, b 1.5 s at 0.25, c 0.5 s at 0.5.
const std::string kA = "td/data/music/a.ogg";
const std::string kB = "td/data/music/b.ogg";
const std::string kC = "td/data/music/c.ogg";
const std::string kRamp = "td/data/sound/ramp.wav";

std::string ReadFixture(const std::string& name) {
    return test::TempDir::ReadFile(std::string(QV_FIXTURES) + "/audio/" + name);
}

// The value expected from ramp.wav at full volume: a sawtooth rising by 16 of 32768 per frame and
// restarting every 1000 frames. Frame 500 gives 8000 / 32768, about 0.244, and frame 1010 gives
// the same as frame 10.
float Ramp(std::size_t frame) { return static_cast<float>((frame % 1000) * 16) / 32768.f; }

// Matches the text anywhere in a line, so whatever the log puts around a message does not matter.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class SoundSystemTest : public testing::Test {
protected:
    SoundSystemTest() {
        mData.Write(kA, ReadFixture("music_a.ogg"));
        mData.Write(kB, ReadFixture("music_b.ogg"));
        mData.Write(kC, ReadFixture("tone.ogg"));
        mData.Write(kRamp, ReadFixture("ramp.wav"));
        // The captured log is shared by the tests, so lines left by an earlier one must go before
        // this system can write its own.
        test::CaptureMainLog().Clear();
        auto backend = std::make_unique<audio::TestBackend>();
        // The pointer is taken before the move hands the backend to the device; it stays valid
        // only while the device lives.
        mClock = backend.get();
        mDevice = std::make_shared<audio::Device>(std::move(backend));
        mSystem = std::make_unique<SoundSystem>(mDevice, mResources);
    }

    // Runs the mix for the time in frames of 1/60 s, pumping the syncs after each as the application does,
    // and returns the peak level of the output.
    float Play(double seconds) {
        float peak = 0.f;
        const auto frames = static_cast<std::size_t>(std::llround(seconds * kRate));
        // The last step is cut to what remains: 0.02 s is 882 frames, rendered as 735 and then
        // 147. A track end inside a step is acted on only at the pump after it, so a change can
        // come up to one step late.
        for (std::size_t done = 0; done < frames; done += 735) {
            peak = std::max(peak, test::PeakLevel(mClock->Render(std::min<std::size_t>(735, frames - done))));
            mSystem->PumpSyncs();
        }
        return peak;
    }

    // The order of these members matters. The folder exists before it becomes current and is left
    // before it is removed, and the system is destroyed before the device and the resource manager
    // it was built on.
    test::TempDir mData;
    test::ScopedCurrentDirectory mRoot{mData.Path()};
    resource::ResourceManager mResources;
    audio::TestBackend* mClock;
    std::shared_ptr<audio::Device> mDevice;
    std::unique_ptr<SoundSystem> mSystem;
    // Refers to the live capture, so lines logged after construction are seen too.
    const std::vector<std::string>& mLog = test::CaptureMainLog().text;
};

// Levels: a plays at about 0.5, b at 0.25, c at 0.5; 0 is silence.
constexpr float kTolerance = 0.06f;

TEST_F(SoundSystemTest, DependsOnTheResourceManager) {
    EXPECT_EQ(mSystem->GetDependencies(), std::vector<base::SingletoneBase*>{&mResources});
}

TEST_F(SoundSystemTest, TrackStartsAtTheMusicVolumeSetBeforeIt) {
    mSystem->SetMusicVolume(0.5f);
    mSystem->PlayMusic(kA);
    // Track a at 0.5 times the music volume 0.5 gives 0.25; the later call to 1 changes the
    // playing track as well.
    EXPECT_NEAR(Play(0.5), 0.25f, kTolerance);
    mSystem->SetMusicVolume(1.f);
    EXPECT_NEAR(Play(0.5), 0.5f, kTolerance);
}

TEST_F(SoundSystemTest, NewTrackWaitsForTheOldOneToFadeOut) {
    mSystem->PlayMusic(kA);
    Play(0.2);
    mSystem->PlayMusic(kB);
    EXPECT_EQ(mSystem->GetNextMusic(), kB);
    EXPECT_NEAR(Play(0.1), 0.5f, kTolerance) << "a fades from full volume";
    Play(0.4);
    // Play returns the peak, which in a falling fade is the level at the start of the span. Here
    // 0.5 s of the one-second fade have passed, so the peak is about 0.5 * 0.5 = 0.25; after 0.9 s
    // it is about 0.05.
    EXPECT_LT(Play(0.4), 0.27f) << "at most half the volume in the second half";
    EXPECT_LT(Play(0.1), 0.06f) << "near silence at the end of the second";
    EXPECT_NEAR(Play(0.3), 0.25f, kTolerance) << "then b plays";
}

TEST_F(SoundSystemTest, VolumeSetDuringTheFadeDoesNotStopTheSwitch) {
    mSystem->PlayMusic(kA);
    Play(0.2);
    // What the game does for a new screen's music: a one-track playlist, then the profile's volume.
    mSystem->PlayPlaylist({kB});
    mSystem->SetMusicVolume(0.8f);
    // Just over the one second of the fade, so the next span holds only b: 0.25 * 0.8 = 0.2.
    Play(1.02);
    EXPECT_NEAR(Play(0.3), 0.2f, kTolerance) << "b, at the volume set";
}

TEST_F(SoundSystemTest, AskingForThePlayingTrackChangesNothing) {
    mSystem->PlayMusic(kA);
    Play(1.0);
    mSystem->PlayMusic(kA);
    // Together 1.55 s, just past the 1.5 s of a. A restart at 1.0 s would still be sounding in the
    // next span.
    Play(0.55);
    EXPECT_EQ(Play(0.2), 0.f) << "a was not restarted, so it has ended";
}

TEST_F(SoundSystemTest, AskingForAnEndedTrackPlaysItAgain) {
    mSystem->PlayMusic(kA);
    Play(1.6);
    EXPECT_EQ(Play(0.2), 0.f) << "played once";
    mSystem->PlayMusic(kA);
    EXPECT_NEAR(Play(0.3), 0.5f, kTolerance);
}

TEST_F(SoundSystemTest, EmptyPathStopsTheMusicAtOnce) {
    mSystem->PlayMusic(kA);
    Play(0.2);
    mSystem->PlayMusic("");
    // A fade would still be near full level in these first 0.05 s, so exact silence shows that the
    // stop has none.
    EXPECT_EQ(Play(0.05), 0.f);
    mSystem->PlayMusic(kA);
    EXPECT_NEAR(Play(0.3), 0.5f, kTolerance) << "and the same track can start again";
}

TEST_F(SoundSystemTest, PlaylistMovesOnAtEachEndAndWrapsAround) {
    mSystem->PlayPlaylist({kA, kB});
    EXPECT_EQ(mSystem->GetNextMusic(), kB);
    EXPECT_NEAR(Play(1.4), 0.5f, kTolerance);
    // Crosses the end of a at 1.5 s. The spans measured here stay clear of the changes at 1.5 s
    // and 3.0 s, since one step of the louder a would hide b in the peak.
    Play(0.2);
    EXPECT_EQ(mSystem->GetNextMusic(), kA);
    EXPECT_NEAR(Play(1.2), 0.25f, kTolerance) << "b follows a";
    Play(0.2);
    EXPECT_NEAR(Play(1.0), 0.5f, kTolerance) << "a follows b";
}

TEST_F(SoundSystemTest, OneTrackPlaylistRepeatsWhilePlayMusicPlaysOnce) {
    mSystem->PlayPlaylist({kC});
    Play(0.6);
    EXPECT_NEAR(Play(0.3), 0.5f, kTolerance) << "c again";
    mSystem->PlayMusic("");
    mSystem->PlayMusic(kC);
    Play(0.6);
    EXPECT_EQ(Play(0.3), 0.f);
}

TEST_F(SoundSystemTest, TrackAskedBackDuringItsFadeOutPlaysOn) {
    mSystem->PlayPlaylist({kA});
    Play(0.2);
    mSystem->PlayPlaylist({kB});
    Play(0.5);
    mSystem->PlayPlaylist({kA});
    EXPECT_EQ(mSystem->GetNextMusic(), kA);
    EXPECT_NEAR(Play(0.2), 0.5f, kTolerance) << "back at full volume";
    // By now 1.4 s have passed since b was asked for, and a has played 1.6 s in all, so it has
    // also wrapped round. Had b taken over, the next level would be 0.25.
    Play(0.7);  // past the point where b would have started
    EXPECT_NEAR(Play(0.3), 0.5f, kTolerance) << "still a, repeating";
}

TEST_F(SoundSystemTest, SecondSwitchDuringAFadeKeepsTheFadeAndTakesTheLatestTrack) {
    mSystem->PlayMusic(kA);
    Play(0.2);
    mSystem->PlayMusic(kB);
    Play(0.5);
    mSystem->PlayMusic(kC);
    EXPECT_EQ(mSystem->GetNextMusic(), kC);
    // 0.5 + 0.52 s is just past the fade. A fade begun anew for c would leave a at about half its
    // level here and c still waiting.
    Play(0.52);  // the fade began a second ago
    EXPECT_NEAR(Play(0.2), 0.5f, kTolerance) << "c, not b, and without a second fade";
    Play(0.4);
    EXPECT_EQ(Play(0.2), 0.f) << "c played once; b never came";
}

TEST_F(SoundSystemTest, MissingTrackStopsTheMusicAndTheOldOneCanComeBack) {
    mSystem->PlayMusic(kA);
    // With nothing playing there is no fade to wait for, so the missing file is reported at once.
    Play(1.6);  // a has ended
    mSystem->PlayMusic("td/data/music/none.ogg");
    EXPECT_EQ(Play(0.3), 0.f);
    EXPECT_TRUE(AnyLineHas(mLog, "Music 'td/data/music/none.ogg' not found"));
    mSystem->PlayMusic(kA);
    EXPECT_NEAR(Play(0.3), 0.5f, kTolerance);
}

TEST_F(SoundSystemTest, DamagedTrackIsALogLineAndSilence) {
    // The file exists and begins with the Ogg page mark, so it is found and fails only when opened
    // as a stream, which gives a different log line from a missing one.
    mData.Write("td/data/music/bad.ogg", "OggS" + std::string(3000, '\x11'));
    mSystem->PlayMusic(kA);
    Play(0.2);
    mSystem->PlayMusic("td/data/music/bad.ogg");
    // The old track fades for a second first; only then is the damaged one sure to have had its
    // turn.
    Play(1.05);
    EXPECT_TRUE(AnyLineHas(mLog, "Music 'td/data/music/bad.ogg' cannot be played"));
    EXPECT_EQ(Play(0.3), 0.f);
    mSystem->PlayMusic(kB);
    EXPECT_NEAR(Play(0.3), 0.25f, kTolerance);
}

TEST_F(SoundSystemTest, MusicStreamsFromThePackArchive) {
    file::FileManager& files = *file::FileManager::GetInstance();
    ASSERT_EQ(file::BuildPack(files, u"td/", u"data.dat"), QV_OK);
    // With the loose files gone, the pack is the only place the track can come from.
    std::filesystem::remove_all(mData.Path() / "td");
    files.GetMounts()[u"td/"] = u"data.dat";
    mSystem->PlayMusic(kB);
    const float level = Play(0.5);
    // The file manager is shared by the whole process, so a mount left here would redirect the
    // paths of later tests.
    files.GetMounts().clear();
    EXPECT_NEAR(level, 0.25f, kTolerance);
}

TEST_F(SoundSystemTest, PauseAndResumeHoldAllOutput) {
    mSystem->PlayMusic(kA);
    mSystem->Pause();
    EXPECT_TRUE(mClock->IsPaused());
    EXPECT_EQ(Play(0.2), 0.f);
    mSystem->Resume();
    EXPECT_FALSE(mClock->IsPaused());
    EXPECT_NEAR(Play(0.2), 0.5f, kTolerance);
}

TEST_F(SoundSystemTest, SoundsOfOnePathShareOneSampleUntilTheLastGoes) {
    const base::WString name = u"td/data/sound/ramp.wav";
    auto first = mSystem->CreateSound(kRamp);
    auto second = mSystem->CreateSound(kRamp);
    {
        // Get hands out the resource the sounds already hold. The probe lives in its own block
        // because its reference would otherwise keep the sample loaded after both sounds are gone.
        const resource::ResourcePtr probe = mResources.Get<resource::ResourceSound>(name);
        EXPECT_EQ(probe.GetUseCount(), 3) << "the two sounds and this probe";
        EXPECT_TRUE(probe->IsLoaded());
    }
    first.reset();
    second.reset();
    // Get does not load by itself, so an unloaded result means this is a new resource and not the
    // one the sounds used.
    const resource::ResourcePtr fresh = mResources.Get<resource::ResourceSound>(name);
    EXPECT_FALSE(fresh->IsLoaded()) << "the last sound unloaded and deleted the sample";
}

TEST_F(SoundSystemTest, SoundPlaysItsSampleWithItsVolume) {
    auto sound = mSystem->CreateSound("td/data/sound/ramp");  // found as ramp.wav
    sound->SetVolume(0.5f, 0.f);
    sound->Play();
    EXPECT_TRUE(sound->IsPlaying());
    auto out = mClock->Render(600);
    // The output is interleaved stereo, so 2 * 500 is the first channel of frame 500: 0.5 * 0.244,
    // about 0.122.
    EXPECT_FLOAT_EQ(out[2 * 500], 0.5f * Ramp(500));
    sound->Play();  // starts over
    out = mClock->Render(10);
    EXPECT_FLOAT_EQ(out[2 * 9], 0.5f * Ramp(9));
    sound->SetVolume(0.f, 0.05f);  // 2205 frames
    out = mClock->Render(2300);
    // Ten frames were already played, so frame 1000 of this render is frame 1010 of the sample,
    // with the fade at 1 - 1000 / 2205, about 0.55. Frame 2250 lies past the fade's end and must
    // be exactly 0.
    EXPECT_NEAR(out[2 * 1000], 0.5f * Ramp(1010) * (1.f - 1000.f / 2205.f), 1e-6f);
    EXPECT_EQ(out[2 * 2250], 0.f);
    mClock->Render(3000);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundSystemTest, MissingOrDamagedSoundIsALogLineAndPlaysNothing) {
    mData.Write("td/data/sound/bad.wav", "RIFF\x04\0\0\0WAVE");
    // Both failures still return a sound object that can be played without a check. The first
    // finds no file and is logged under the path as asked; the second is logged with the extension
    // it was found under.
    for (const std::string path : {"td/data/sound/none", "td/data/sound/bad"}) {
        SCOPED_TRACE(path);
        auto sound = mSystem->CreateSound(path);
        sound->Play();
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_EQ(Play(0.1), 0.f);
    }
    EXPECT_TRUE(AnyLineHas(mLog, "Sound 'td/data/sound/none' not found"));
    EXPECT_TRUE(AnyLineHas(mLog, "Sound 'td/data/sound/bad.wav' cannot be decoded"));
}

TEST(SoundLifetimeTest, SoundOutlivesTheSoundSystemAndTheResourceManager) {
    test::TempDir data;
    test::ScopedCurrentDirectory root(data.Path());
    data.Write(kRamp, ReadFixture("ramp.wav"));
    auto resources = std::make_unique<resource::ResourceManager>();
    auto backend = std::make_unique<audio::TestBackend>();
    audio::TestBackend& clock = *backend;
    // The test keeps no reference to the device, so once the system is gone the sound alone keeps
    // it, and the backend behind clock, alive.
    auto system = std::make_unique<SoundSystem>(std::make_shared<audio::Device>(std::move(backend)), *resources);
    auto sound = system->CreateSound(kRamp);
    system.reset();
    resources.reset();
    sound->Play();
    EXPECT_FLOAT_EQ(clock.Render(10)[2 * 9], Ramp(9));
    sound.reset();  // the sample unloads itself and the device goes last
}

TEST(SoundSystemSdlTest, MusicStreamsOnTheAudioThreadToTheDiskDriver) {
    test::TempDir data;
    test::ScopedCurrentDirectory root(data.Path());
    data.Write(kC, ReadFixture("tone.ogg"));
    const auto output = data.Path() / "out.raw";
    // SDL reads these variables when it opens the audio output, so they must be set before the
    // system is built.
    const test::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    const test::ScopedEnvironment file("SDL_DISKAUDIOFILE", output.string());
    {
        // The inner block destroys the system first, so the output file is closed before it is
        // read.
        SoundSystem system;  // the SDL output and the process-wide resource manager
        system.PlayPlaylist({kC});
        for (int frame = 0; frame < 50; ++frame) {  // the 0.5 s track and its restart
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            system.PumpSyncs();
        }
    }
    const std::vector<float> stereo = test::ReadFloatFile(output);
    // 44100 floats are half a second of stereo; the loop sleeps for at least 50 * 16 ms = 0.8 s.
    ASSERT_GT(stereo.size(), 2u * kRate / 2);
    EXPECT_NEAR(test::PeakLevel(stereo), 0.5f, kTolerance);
}

TEST(SoundSystemFailedStartTest, EverythingIsSilentAndTheFailureIsLoggedOnce) {
    test::TempDir data;
    test::ScopedCurrentDirectory root(data.Path());
    data.Write(kA, ReadFixture("music_a.ogg"));
    data.Write(kRamp, ReadFixture("ramp.wav"));
    test::CaptureMainLog().Clear();
    resource::ResourceManager resources;
    auto backend = std::make_unique<audio::TestBackend>();
    // The failure is set before the device is built, while the backend is still in the test's
    // hands.
    backend->FailOpen("no device");
    audio::TestBackend& clock = *backend;
    SoundSystem system(std::make_shared<audio::Device>(std::move(backend)), resources);
    const std::vector<std::string>& log = test::CaptureMainLog().text;
    // Stops the test here if there is no line, since the next check reads log[0].
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no device"), std::string::npos);

    auto sound = system.CreateSound(kRamp);
    sound->Play();
    sound->SetVolume(0.f, 1.f);
    EXPECT_FALSE(sound->IsPlaying());
    system.PlayPlaylist({kA});
    system.SetMusicVolume(0.3f);
    system.PlayMusic(kA);
    system.Pause();
    system.Resume();
    system.PumpSyncs();
    EXPECT_EQ(log.size(), 1u) << "no further lines for each silent call";
    const auto out = clock.Render(1000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.f; }));
}

}  // namespace
