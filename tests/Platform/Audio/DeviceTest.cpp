/*
 * Runs audio::Device over a backend that the tests drive by hand: they load a fixture, start a
 * channel, render an exact number of frames and compare the samples. The ramp fixtures make a
 * frame's value tell its position, so restarts, volumes and slides can be checked frame by frame.
 * Rendered output is interleaved stereo, with frame i at 2 * i and 2 * i + 1. Sync callbacks
 * arrive only when PumpSyncs is called, so tests render first, pump next and then look at the
 * counter. The last tests build damaged WAV files and try devices without a working or a ticking
 * backend.
 */
#include "AudioTestSupport.h"
#include "support/AudioLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using audio::ActiveState;
using audio::SyncType;
using namespace audiotest;

class DeviceTest : public testing::Test {
protected:
    // A stopped channel of a fixture loaded as a sample.
    audio::ChannelHandle LoadChannel(const std::string& name) {
        // These bytes are gone once the function returns, so the tests rely on the loaded sample
        // not reading them later.
        const auto bytes = ReadFixture(name);
        const audio::SampleHandle sample = mDevice.SampleLoad(bytes);
        // This is EXPECT because ASSERT returns without a value and would not compile in a
        // function that returns a handle.
        EXPECT_NE(sample, 0u) << name << ": " << mDevice.GetLastError();
        return mDevice.SampleGetChannel(sample);
    }

    // Must stay the first member: the two references below bind to parts of it, and members are
    // initialised in the order they are declared.
    ManualDevice mManual;
    audio::Device& mDevice = mManual.device;
    audio::TestBackend& mClock = *mManual.clock;
};

TEST_F(DeviceTest, EveryWavEncodingDecodesToTheSameRampOnBothSides) {
    // Only the 8-bit file needs a tolerance, of one 8-bit step; the wider encodings must give the
    // 16-bit ramp values exactly.
    const struct {
        const char* file;
        float tolerance;
    } cases[] = {
        {"ramp.wav", 0.f},           {"ramp_u8.wav", 1.f / 128},   {"ramp_s24.wav", 0.f},
        {"ramp_s24_extensible.wav", 0.f}, {"ramp_s32.wav", 0.f},   {"ramp_f32.wav", 0.f},
        {"ramp_f64.wav", 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const audio::ChannelHandle channel = LoadChannel(c.file);
        ASSERT_TRUE(mDevice.ChannelPlay(channel));
        // The ramp has 4410 frames, a tenth of a second, and the 100 more show what follows its
        // end.
        const auto out = mClock.Render(4410 + 100);
        for (std::size_t i = 0; i < 4410; ++i) {
            ASSERT_NEAR(out[2 * i], Ramp(i), c.tolerance) << "frame " << i;
            ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "a mono sample plays on both sides";
        }
        EXPECT_EQ(test::PeakLevel(out, 4410, 4510), 0.f) << "silence after the end";
        EXPECT_EQ(mDevice.ChannelIsActive(channel), ActiveState::Stopped);
        // Each round frees its channel before the next file is loaded and played.
        mDevice.ChannelFree(channel);
    }
}

TEST_F(DeviceTest, OtherRatesAreInterpolatedToTheMixRate) {
    const audio::ChannelHandle channel = LoadChannel("stereo_22k.wav");
    mDevice.ChannelPlay(channel);
    const auto out = mClock.Render(2100);
    // 1000 frames at 22050 Hz last 2000 frames here; a linear ramp stays linear, at half the slope.
    for (std::size_t k = 0; k < 1998; ++k) {
        // Output frame k falls on source frame k / 2, so an odd k lies halfway between two frames.
        // The loop stops short of k = 1998, the last source frame, 999, after which there is no
        // next frame to interpolate towards.
        ASSERT_NEAR(out[2 * k], static_cast<float>(k * 16) / 32768.f, 1e-6f) << k;
        // The right side is the negated ramp, so swapped or merged sides would show.
        ASSERT_NEAR(out[2 * k + 1], -static_cast<float>(k * 16) / 32768.f, 1e-6f) << k;
    }
    EXPECT_EQ(test::PeakLevel(out, 2000, 2100), 0.f);
}

TEST_F(DeviceTest, OggSamplePlaysItsLengthAtItsLevel) {
    const audio::ChannelHandle channel = LoadChannel("tone.ogg");
    mDevice.ChannelPlay(channel);
    const auto out = mClock.Render(kRate);
    // The tone ends at frame 22050. The frames close to it are left out of both checks, and the
    // level has a tolerance because Vorbis is lossy.
    EXPECT_NEAR(test::PeakLevel(out, 0, 22000), 0.5f, 0.05f);
    EXPECT_EQ(test::PeakLevel(out, 22100, kRate), 0.f) << "0.5 s of tone, then silence";
}

TEST_F(DeviceTest, VolumeScalesTheMixAndPlayRestartsFromTheStart) {
    const audio::ChannelHandle channel = LoadChannel("ramp.wav");
    mDevice.ChannelSetVolume(channel, 0.5f);
    mDevice.ChannelPlay(channel);
    auto out = mClock.Render(700);
    // The volume was set before the channel played, and starting it does not reset the volume.
    EXPECT_FLOAT_EQ(out[2 * 600], 0.5f * Ramp(600));
    EXPECT_EQ(mDevice.ChannelIsActive(channel), ActiveState::Playing);

    mDevice.ChannelPlay(channel);  // while playing: back to frame 0, not a second voice
    out = mClock.Render(10);
    // A second voice would add the first one's frame 705 to this value.
    EXPECT_FLOAT_EQ(out[2 * 5], 0.5f * Ramp(5));

    mDevice.ChannelStop(channel);
    EXPECT_EQ(mDevice.ChannelIsActive(channel), ActiveState::Stopped);
    EXPECT_EQ(test::PeakLevel(mClock.Render(100)), 0.f);
}

TEST_F(DeviceTest, EndSyncIsDeliveredByThePumpAndTheChannelPlaysAgain) {
    const audio::ChannelHandle channel = LoadChannel("ramp.wav");
    SyncCounter ends;
    // The counter is passed by address and must live until the sync is removed, its channel is
    // freed or no more syncs are pumped.
    ASSERT_NE(mDevice.ChannelSetSync(channel, SyncType::End, SyncCounter::Proc, &ends), 0u);
    mDevice.ChannelPlay(channel);
    // Goes past the 4410 frames of the ramp, so the end happens inside this call.
    mClock.Render(5000);
    EXPECT_EQ(ends.calls, 0) << "queued by the mix, not called from it";
    mDevice.PumpSyncs();
    EXPECT_EQ(ends.calls, 1);
    EXPECT_EQ(ends.lastChannel, channel);
    mDevice.PumpSyncs();
    EXPECT_EQ(ends.calls, 1) << "delivered once";

    // Reaching the end stops the channel but does not free it, so the same handle can be played
    // again.
    ASSERT_TRUE(mDevice.ChannelPlay(channel));
    EXPECT_FLOAT_EQ(mClock.Render(10)[2 * 3], Ramp(3));
}

TEST_F(DeviceTest, SlideIsLinearAndEndsWithItsSync) {
    const audio::ChannelHandle channel = LoadChannel("ramp.wav");
    SyncCounter slides;
    mDevice.ChannelSetSync(channel, SyncType::Slide, SyncCounter::Proc, &slides);
    mDevice.ChannelPlay(channel);
    mDevice.ChannelSlideVolume(channel, 0.f, 50);  // 2205 frames
    const auto out = mClock.Render(3000);
    // The volume changes with each frame, not once per rendered block: the points are the first
    // two frames, two on the way and the last one before the target. At k = 1102 the factor is 1 -
    // 1102 / 2205, about 0.5.
    for (std::size_t k : {0u, 1u, 500u, 1102u, 2204u}) {
        EXPECT_NEAR(out[2 * k], Ramp(k) * (1.f - static_cast<float>(k) / 2205.f), 1e-6f) << k;
    }
    // The ramp itself goes on to frame 4410, so this silence comes from the volume.
    EXPECT_EQ(test::PeakLevel(out, 2205, 3000), 0.f);
    mDevice.PumpSyncs();
    EXPECT_EQ(slides.calls, 1);
}

TEST_F(DeviceTest, SettingTheVolumeDuringASlideKeepsTheSlideAndItsEnd) {
    const audio::ChannelHandle channel = LoadChannel("ramp.wav");
    SyncCounter slides;
    mDevice.ChannelSetSync(channel, SyncType::Slide, SyncCounter::Proc, &slides);
    mDevice.ChannelPlay(channel);
    mDevice.ChannelSlideVolume(channel, 0.f, 100);  // 4410 frames
    mClock.Render(2205);
    // Half of the slide is over and the volume is at 0.5. Setting it to 1 moves the point the
    // slide goes on from but leaves its target and its end time alone.
    mDevice.ChannelSetVolume(channel, 1.f);
    const auto out = mClock.Render(2300);
    // From the new value down to the target over the time that was left.
    EXPECT_FLOAT_EQ(out[0], Ramp(2205));
    // 1000 frames into the remaining 2205 the factor is about 0.55.
    EXPECT_NEAR(out[2 * 1000], Ramp(3205) * (1.f - 1000.f / 2205.f), 1e-6f);
    EXPECT_EQ(test::PeakLevel(out, 2205, 2300), 0.f);
    mDevice.PumpSyncs();
    EXPECT_EQ(slides.calls, 1);
}

TEST_F(DeviceTest, NewSlideReplacesTheOldWithoutItsSync) {
    const audio::ChannelHandle channel = LoadChannel("ramp.wav");
    SyncCounter slides;
    mDevice.ChannelSetSync(channel, SyncType::Slide, SyncCounter::Proc, &slides);
    mDevice.ChannelPlay(channel);
    mDevice.ChannelSlideVolume(channel, 0.f, 100);
    mClock.Render(2205);  // half way: volume 0.5
    mDevice.ChannelSlideVolume(channel, 1.f, 10);  // 441 frames back up
    // Renders exactly the 441 frames of the new slide, so its end is already queued for the pump
    // that follows.
    auto out = mClock.Render(441);
    EXPECT_FLOAT_EQ(out[0], 0.5f * Ramp(2205));
    mDevice.PumpSyncs();
    EXPECT_EQ(slides.calls, 1) << "the new slide's end, once; the old one never ends";
    // Runs past frame 4410, where the replaced slide would have ended, so a leftover end would
    // show in the last count.
    out = mClock.Render(4000);
    EXPECT_FLOAT_EQ(out[2 * 100], Ramp(2205 + 441 + 100)) << "full volume after the new slide";
    mDevice.PumpSyncs();
    EXPECT_EQ(slides.calls, 1);
}

TEST_F(DeviceTest, SlidesRunOnWhileTheChannelIsStopped) {
    const audio::ChannelHandle channel = LoadChannel("ramp.wav");
    SyncCounter slides;
    mDevice.ChannelSetSync(channel, SyncType::Slide, SyncCounter::Proc, &slides);
    // The channel has not been played yet: slides follow the frames the device mixes, not the
    // channel's own position. 10 ms are 441 frames.
    mDevice.ChannelSlideVolume(channel, 0.f, 10);
    mClock.Render(441);
    mDevice.PumpSyncs();
    EXPECT_EQ(slides.calls, 1);
    mDevice.ChannelPlay(channel);
    EXPECT_EQ(test::PeakLevel(mClock.Render(1000)), 0.f) << "the slide left the volume at 0";
}

TEST_F(DeviceTest, PauseHoldsEveryChannelWhereItIs) {
    const audio::ChannelHandle channel = LoadChannel("ramp.wav");
    mDevice.ChannelPlay(channel);
    mClock.Render(100);
    // Pause acts on the whole device. The channel was not paused by itself, yet it reports Paused
    // until Start.
    mDevice.Pause();
    EXPECT_TRUE(mClock.IsPaused());
    EXPECT_EQ(mDevice.ChannelIsActive(channel), ActiveState::Paused);
    // A paused channel still counts as active, so this cannot be used to ask whether sound is
    // coming out.
    EXPECT_TRUE(audio::IsActive(mDevice.ChannelIsActive(channel)));
    EXPECT_EQ(test::PeakLevel(mClock.Render(1000)), 0.f);
    mDevice.Start();
    EXPECT_EQ(mDevice.ChannelIsActive(channel), ActiveState::Playing);
    EXPECT_FLOAT_EQ(mClock.Render(1)[0], Ramp(100));
}

TEST_F(DeviceTest, ChannelsMixTogetherAndTheSumIsClipped) {
    const audio::ChannelHandle first = LoadChannel("ramp.wav");
    const audio::ChannelHandle second = LoadChannel("ramp.wav");
    mDevice.ChannelPlay(first);
    mDevice.ChannelPlay(second);
    // Frame 10 of the ramp is 160 / 32768, and two equal channels give 320 / 32768, far below the
    // limit.
    EXPECT_FLOAT_EQ(mClock.Render(11)[2 * 10], 2 * Ramp(10));
    mDevice.ChannelSetVolume(first, 1000.f);
    // The next frame is 11, with 176 / 32768 = 0.0054. A volume of 1000 brings it to about 5.4,
    // which is cut to 1, so volumes above 1 are applied and only the sum is limited.
    EXPECT_EQ(mClock.Render(1)[0], 1.f);
}

TEST_F(DeviceTest, FreeingASampleFreesItsChannelsAndTheirSyncs) {
    const auto bytes = ReadFixture("ramp.wav");
    const audio::SampleHandle sample = mDevice.SampleLoad(bytes);
    const audio::ChannelHandle channel = mDevice.SampleGetChannel(sample);
    SyncCounter ends;
    mDevice.ChannelSetSync(channel, SyncType::End, SyncCounter::Proc, &ends);
    mDevice.ChannelPlay(channel);
    mClock.Render(5000);  // the end is queued
    // The order matters: the sync is queued but not yet delivered when its channel goes away.
    // Delivering it afterwards would use a user pointer whose owner may be gone.
    mDevice.SampleFree(sample);
    mDevice.PumpSyncs();
    EXPECT_EQ(ends.calls, 0) << "a sync of a freed channel is dropped";
    EXPECT_FALSE(mDevice.ChannelPlay(channel));
    // A freed sample's handle behaves like an unknown one and gives the null channel.
    EXPECT_EQ(mDevice.SampleGetChannel(sample), 0u);
}

TEST_F(DeviceTest, RemovedSyncIsNotDelivered) {
    const audio::ChannelHandle channel = LoadChannel("ramp.wav");
    SyncCounter ends;
    const audio::SyncHandle sync = mDevice.ChannelSetSync(channel, SyncType::End, SyncCounter::Proc, &ends);
    mDevice.ChannelPlay(channel);
    mClock.Render(5000);
    // Removal must also reach a delivery that is already queued, since the mix passed the end
    // before this call.
    mDevice.ChannelRemoveSync(sync);
    mDevice.PumpSyncs();
    EXPECT_EQ(ends.calls, 0);
}

TEST_F(DeviceTest, StreamReadsThroughItsCallbacksOnlyWhileItLives) {
    // Only the bytes are given; position and the counters start at 0. The file must outlive the
    // stream, which reads it during Render.
    CallbackFile file{ReadFixture("ramp.wav")};
    const audio::ChannelHandle stream = mDevice.StreamCreate(CallbackFile::kProcs, &file);
    ASSERT_NE(stream, 0u) << mDevice.GetLastError();
    SyncCounter ends;
    mDevice.ChannelSetSync(stream, SyncType::End, SyncCounter::Proc, &ends);
    mDevice.ChannelPlay(stream);
    const auto out = mClock.Render(5000);
    for (std::size_t i = 0; i < 4410; ++i) {
        ASSERT_EQ(out[2 * i], Ramp(i)) << i;
    }
    // The state changes with the mix, before the end sync is pumped.
    EXPECT_EQ(mDevice.ChannelIsActive(stream), ActiveState::Stopped);
    mDevice.PumpSyncs();
    EXPECT_EQ(ends.calls, 1);

    mDevice.ChannelPlay(stream);  // an ended stream starts over
    EXPECT_EQ(mClock.Render(8)[2 * 7], Ramp(7));
    mDevice.ChannelFree(stream);
    // Reaching the end did not close the file, since the stream could still start over; freeing
    // the channel closes it, once.
    EXPECT_EQ(file.closes, 1);
    const int reads = file.reads;
    mClock.Render(5000);
    // After the free no callback may touch the file, however much is rendered.
    EXPECT_EQ(file.reads, reads);
    EXPECT_EQ(mDevice.ChannelIsActive(stream), ActiveState::Stopped);
}

TEST_F(DeviceTest, OggStreamResampledPlaysToItsEnd) {
    CallbackFile file{ReadFixture("music_b.ogg")};  // 1.5 s, mono, 22050 Hz, amplitude 0.25
    const audio::ChannelHandle stream = mDevice.StreamCreate(CallbackFile::kProcs, &file);
    ASSERT_NE(stream, 0u) << mDevice.GetLastError();
    mDevice.ChannelPlay(stream);
    const auto out = mClock.RenderSeconds(2.0);
    // 1.5 s are 66150 frames at the mix rate. The checks stop 150 frames before that and resume
    // 150 after it, which leaves the resampled end of the tone out.
    EXPECT_NEAR(test::PeakLevel(out, 0, 66000), 0.25f, 0.04f);
    EXPECT_EQ(test::PeakLevel(out, 66300, 2 * kRate), 0.f);
    EXPECT_EQ(mDevice.ChannelIsActive(stream), ActiveState::Stopped);
    mDevice.ChannelFree(stream);
}

// Little-endian bytes, as RIFF stores its numbers: Le32(16) is 16, 0, 0, 0. The braces build the
// string from a list of characters, so zero bytes are kept.
std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
std::string Le16(std::uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

// A RIFF WAV file from its format fields and the chunks after the header.
std::string Wav(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                std::uint16_t bits, const std::string& dataChunk) {
    // 16 is the size of the fields that follow it: 2 + 2 + 4 + 4 + 2 + 2. The byte rate is derived
    // from the rate and the block size, so a bad value in either carries over into it.
    const std::string format = "fmt " + Le32(16) + Le16(tag) + Le16(channels) + Le32(rate) +
                               Le32(rate * blockAlign) + Le16(blockAlign) + Le16(bits);
    const std::string body = "WAVE" + format + dataChunk;
    // The RIFF size counts what follows the first 8 bytes. With a data chunk of 12 bytes that is 4
    // + 24 + 12 = 40.
    return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

// Most of the WAV cases break one field and keep the others plausible, so that field is what gets
// the file refused. Two channels of 16 bits need blocks of 4 bytes, not 3, while the 200 channels
// come with a fitting block of 400. The last case has a chunk size so close to 2^32 that adding it
// to an offset in 32 bits would wrap around.
TEST_F(DeviceTest, DamagedFilesAreRefusedWithAReason) {
    const auto ogg = ReadFixture("tone.ogg");
    const std::string data = "data" + Le32(4) + std::string(4, '\x10');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "just some words, not a sound"},
        {"Ogg head only", std::string(ogg.begin(), ogg.begin() + 60)},
        {"Ogg signature and noise", "OggS" + std::string(500, '\x5a')},
        {"RIFF head only", "RIFF" + Le32(4) + "WAVE"},
        {"no channels", Wav(1, 0, 44100, 0, 16, data)},
        {"200 channels", Wav(1, 200, 44100, 400, 16, data)},
        {"rate 0", Wav(1, 1, 0, 2, 16, data)},
        {"block size wrong", Wav(1, 2, 44100, 3, 16, data)},
        {"12 bits", Wav(1, 1, 44100, 2, 12, data)},
        {"compressed", Wav(2, 1, 44100, 2, 16, data)},
        {"data before format", "RIFF" + Le32(16) + "WAVE" + data},
        {"chunk runs past the end", "RIFF" + Le32(100) + "WAVE" + "LIST" + Le32(0xFFFFFFF0u) + "xx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        // Every case goes through both ways in, as a sample in memory and as a stream through
        // callbacks.
        EXPECT_EQ(mDevice.SampleLoad(bytes), 0u);
        EXPECT_FALSE(mDevice.GetLastError().empty());
        CallbackFile file{bytes};
        EXPECT_EQ(mDevice.StreamCreate(CallbackFile::kProcs, &file), 0u);
        // A refused stream still closes its file, once: the device takes over the file with the
        // call, not with its success, so the caller must not close it again.
        EXPECT_EQ(file.closes, 1);
    }
}

TEST_F(DeviceTest, DataChunkLongerThanTheFilePlaysWhatIsThere) {
    // The size claims far more than the 5 bytes present. They hold two 16-bit frames, 16384 /
    // 32768 = 0.5 and 8192 / 32768 = 0.25, and half of a third.
    const std::string data = "data" + Le32(0xFFFFFFFFu) + Le16(16384) + Le16(8192) + "\x01";  // a stray byte
    const std::string wav = Wav(1, 1, 44100, 2, 16, data);
    const std::vector<std::uint8_t> bytes(wav.begin(), wav.end());
    // The calls can be nested because a failed load gives sample 0, whose channel is 0 as well, so
    // one check covers both.
    const audio::ChannelHandle channel = mDevice.SampleGetChannel(mDevice.SampleLoad(bytes));
    ASSERT_NE(channel, 0u) << mDevice.GetLastError();
    mDevice.ChannelPlay(channel);
    const auto out = mClock.Render(4);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[2], 0.25f);
    // The stray byte is not a whole frame and is dropped, so frame 2 is silent.
    EXPECT_EQ(out[4], 0.f);
}

TEST(DeviceFailedStartTest, EveryCallIsASilentNoOp) {
    auto backend = std::make_unique<audio::TestBackend>();
    // Must come before Init, which is where opening the backend fails.
    backend->FailOpen("no device here");
    // Taken before the move; the backend itself stays where it is, and only its ownership passes
    // to the device.
    audio::TestBackend& clock = *backend;
    audio::Device device(std::move(backend));
    EXPECT_FALSE(device.Init(kRate));
    EXPECT_FALSE(device.IsStarted());
    EXPECT_NE(device.GetLastError().find("no device here"), std::string::npos);

    const auto bytes = ReadFixture("ramp.wav");
    const audio::SampleHandle sample = device.SampleLoad(bytes);
    EXPECT_EQ(sample, 0u);
    // From here on the null handles are passed along as a caller would who does not check them,
    // and each call has to put up with them.
    const audio::ChannelHandle channel = device.SampleGetChannel(sample);
    EXPECT_EQ(channel, 0u);
    EXPECT_FALSE(device.ChannelPlay(channel));
    EXPECT_EQ(device.ChannelIsActive(channel), ActiveState::Stopped);
    SyncCounter syncs;
    EXPECT_EQ(device.ChannelSetSync(channel, SyncType::End, SyncCounter::Proc, &syncs), 0u);
    device.ChannelSlideVolume(channel, 0.f, 10);
    device.Pause();
    device.Start();
    CallbackFile file{bytes};
    EXPECT_EQ(device.StreamCreate(CallbackFile::kProcs, &file), 0u);
    // The file is closed although nothing was read from it, so callers need no special case for a
    // device that did not start.
    EXPECT_EQ(file.closes, 1);
    EXPECT_EQ(file.reads, 0);
    device.PumpSyncs();
    EXPECT_EQ(syncs.calls, 0);
    EXPECT_EQ(test::PeakLevel(clock.Render(100)), 0.f);
}

TEST(DeviceNullBackendTest, AcceptsEverythingAndLetsNoTimePass) {
    audio::Device device(std::make_unique<audio::NullBackend>());
    ASSERT_TRUE(device.Init(kRate));
    const auto bytes = ReadFixture("ramp.wav");
    const audio::ChannelHandle channel = device.SampleGetChannel(device.SampleLoad(bytes));
    ASSERT_NE(channel, 0u);
    EXPECT_TRUE(device.ChannelPlay(channel));
    // The null backend mixes no frames, so a channel once played does not reach its end: code that
    // waits for an end sync would wait forever here.
    EXPECT_EQ(device.ChannelIsActive(channel), ActiveState::Playing);
}

}  // namespace
