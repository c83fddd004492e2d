/*
 * Plays a fixture through a device on the SDL backend and reads back what SDL's disk driver wrote,
 * then tries to start the device with a driver that does not exist. SDL chooses its driver from
 * environment variables, so each test sets them before it calls Init and keeps them until the
 * device is gone.
 */
#include "AudioTestSupport.h"
#include "support/AudioLevel.h"

#include "Platform/Audio/SdlBackend.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace audiotest;

TEST(SdlBackendTest, DiskDriverWritesTheMixedSound) {
    test::TempDir folder;
    const auto output = folder.Path() / "out.raw";
    const test::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    const test::ScopedEnvironment file("SDL_DISKAUDIOFILE", output.string());
    {
        // The device goes at the end of this block, so its output is read only after the writer is
        // gone.
        audio::Device device(std::make_unique<audio::SdlBackend>());
        ASSERT_TRUE(device.Init(kRate)) << device.GetLastError();
        const auto bytes = ReadFixture("tone.ogg");
        const audio::ChannelHandle channel = device.SampleGetChannel(device.SampleLoad(bytes));
        ASSERT_TRUE(device.ChannelPlay(channel));
        // The disk driver writes in real time; half a second holds the whole tone.
        for (int i = 0; i < 50 && audio::IsActive(device.ChannelIsActive(channel)); ++i) {
            // Up to 50 waits of 20 ms give the sound about a second to stop.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(device.ChannelIsActive(channel), audio::ActiveState::Stopped) << "played to its end";
    }
    // The output is the device format asked for: interleaved stereo 32-bit floats.
    const std::vector<float> stereo = test::ReadFloatFile(output);
    ASSERT_GT(stereo.size(), 2u * 22050);
    EXPECT_NEAR(test::PeakLevel(stereo), 0.5f, 0.05f);
}

TEST(SdlBackendTest, MissingDriverIsAFailedStartAndSilence) {
    const test::ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    audio::Device device(std::make_unique<audio::SdlBackend>());
    EXPECT_FALSE(device.Init(kRate));
    EXPECT_FALSE(device.GetLastError().empty());
    const auto bytes = ReadFixture("tone.ogg");
    // After a failed Init a load gives handle 0, and Pause and Start must still return.
    EXPECT_EQ(device.SampleLoad(bytes), 0u);
    device.Pause();
    device.Start();
}

}  // namespace
