#include "AudioTestSupport.h"

#include "Platform/Audio/SdlBackend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace {

using namespace audiotest;

// Sets an environment variable for the scope; SDL reads these when its audio starts.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        if (const char* old = std::getenv(name)) {
            mOld = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (mOld) {
            setenv(mName, mOld->c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }

private:
    const char* mName;
    std::optional<std::string> mOld;
};

TEST(SdlBackendTest, DiskDriverWritesTheMixedSound) {
    test::TempDir folder;
    const auto output = folder.Path() / "out.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
    {
        audio::Device device(std::make_unique<audio::SdlBackend>());
        ASSERT_TRUE(device.Init(kRate)) << device.GetLastError();
        const auto bytes = ReadFixture("tone.ogg");
        const audio::ChannelHandle channel = device.SampleGetChannel(device.SampleLoad(bytes));
        ASSERT_TRUE(device.ChannelPlay(channel));
        // The disk driver writes in real time; half a second holds the whole tone.
        for (int i = 0; i < 50 && audio::IsActive(device.ChannelIsActive(channel)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(device.ChannelIsActive(channel), audio::ActiveState::Stopped) << "played to its end";
    }
    // The output is the device format asked for: interleaved stereo 32-bit floats.
    const std::string written = test::TempDir::ReadFile(output);
    ASSERT_GT(written.size(), 4u * 2 * 22050);
    std::vector<float> stereo(written.size() / sizeof(float));
    std::memcpy(stereo.data(), written.data(), stereo.size() * sizeof(float));
    EXPECT_NEAR(Peak(stereo), 0.5f, 0.05f);
}

TEST(SdlBackendTest, MissingDriverIsAFailedStartAndSilence) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    audio::Device device(std::make_unique<audio::SdlBackend>());
    EXPECT_FALSE(device.Init(kRate));
    EXPECT_FALSE(device.GetLastError().empty());
    const auto bytes = ReadFixture("tone.ogg");
    EXPECT_EQ(device.SampleLoad(bytes), 0u);
    device.Pause();
    device.Start();
}

}  // namespace
