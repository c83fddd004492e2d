/*
 * Turns samples and streams into channels and mixes them on the backend's thread. Loading and
 * creating put entries into maps keyed by handle; Render walks the channels under mMutex, adds
 * them into the output and queues the syncs whose event occurred. PumpSyncs later takes that queue
 * and runs the procs with the mutex released. NewHandle, FindChannel, TakeChannel and QueueSyncs
 * expect the caller to hold the mutex, while AddChannel locks it itself and must be called without
 * it.
 */
#include "Platform/Audio/Device.h"

#include "Platform/Audio/ByteSource.h"
#include "Platform/Audio/Channel.h"
#include "Platform/Audio/Decoder.h"
#include "Platform/Audio/Sample.h"

#include <algorithm>
#include <cmath>

namespace audio {

Device::Device(std::unique_ptr<Backend> backend) : mBackend(std::move(backend)) {}

Device::~Device() {
    // The backend closes first, so that Render cannot be walking the channels while their files
    // are closed below.
    if (mStarted) {
        mBackend->Close();
    }
    for (auto& [handle, entry] : mChannels) {
        Close(entry);
    }
}

bool Device::Init(int frequency) {
    if (mStarted) {
        return true;
    }
    if (frequency < kMinRate || frequency > kMaxRate) {
        return Fail("unsupported mix rate " + std::to_string(frequency));
    }
    mFrequency = frequency;
    std::string error;
    if (!mBackend->Open(frequency, [this](std::span<float> stereo) { Render(stereo); }, error)) {
        return Fail("no sound output: " + error);
    }
    mStarted = true;
    return true;
}

bool Device::Fail(std::string reason) {
    mLastError = std::move(reason);
    return false;
}

void Device::Pause() {
    SetPaused(true);
}

void Device::Start() {
    SetPaused(false);
}

void Device::SetPaused(bool paused) {
    if (!mStarted) {
        return;
    }
    {
        // The lock ends before the backend is called: a backend that waits there for its running
        // callback would deadlock with a Render waiting for the mutex.
        const std::lock_guard lock(mMutex);
        mPaused = paused;
    }
    mBackend->SetPaused(paused);
}

Handle Device::NewHandle() {
    // 0 stands for no handle, so the counter steps over it when it wraps. Samples, channels and
    // syncs draw from this one counter.
    if (++mLastHandle == 0) {
        ++mLastHandle;
    }
    return mLastHandle;
}

SampleHandle Device::SampleLoad(std::span<const std::uint8_t> bytes) {
    if (!mStarted) {
        return 0;
    }
    std::string error;
    // Decoding comes before the lock, so a long file does not hold up the mix.
    std::shared_ptr<const SampleData> data = DecodeSample(bytes, error);
    if (!data) {
        Fail(error);
        return 0;
    }
    const std::lock_guard lock(mMutex);
    const SampleHandle handle = NewHandle();
    mSamples.emplace(handle, std::move(data));
    return handle;
}

void Device::SampleFree(SampleHandle sample) {
    // Declared before the lock guard, so it is destroyed after the guard has unlocked.
    std::vector<ChannelEntry> freed;  // let go of outside the lock
    const std::lock_guard lock(mMutex);
    if (mSamples.erase(sample) == 0) {
        return;
    }
    // The handles are collected first, because TakeChannel erases from the map being walked.
    std::vector<ChannelHandle> playing;
    for (const auto& [handle, entry] : mChannels) {
        if (entry.channel->GetSample() == sample) {
            playing.push_back(handle);
        }
    }
    for (ChannelHandle handle : playing) {
        freed.push_back(TakeChannel(handle));
    }
}

ChannelHandle Device::SampleGetChannel(SampleHandle sample) {
    if (!mStarted) {
        return 0;
    }
    std::shared_ptr<const SampleData> data;
    {
        const std::lock_guard lock(mMutex);
        const auto found = mSamples.find(sample);
        if (found == mSamples.end()) {
            Fail("no such sample");
            return 0;
        }
        data = found->second;
    }
    ChannelEntry entry;
    // Each channel gets its own cursor, and the cursor shares ownership of the decoded data
    // instead of copying it.
    entry.channel = std::make_unique<Channel>(std::make_unique<SampleCursor>(std::move(data)), mFrequency, sample);
    return AddChannel(std::move(entry));
}

ChannelHandle Device::StreamCreate(const FileProcs& procs, void* user) {
    ChannelEntry entry;
    entry.procs = procs;
    entry.user = user;
    entry.isStream = true;
    if (!mStarted) {
        // The file is the device's to close from the moment of the call, so its close callback
        // runs on this path too.
        Close(entry);
        return 0;
    }
    std::string error;
    std::unique_ptr<FrameSource> decoder = OpenDecoder(std::make_unique<CallbackSource>(procs, user), error);
    if (!decoder) {
        Close(entry);
        Fail(error);
        return 0;
    }
    entry.channel = std::make_unique<Channel>(std::move(decoder), mFrequency, 0);
    return AddChannel(std::move(entry));
}

ChannelHandle Device::AddChannel(ChannelEntry entry) {
    const std::lock_guard lock(mMutex);
    const ChannelHandle handle = NewHandle();
    mChannels.emplace(handle, std::move(entry));
    return handle;
}

// An unknown handle gives an empty entry, for which Close does nothing. Handles of the erased
// syncs may remain in mPending; PumpSyncs drops them when it no longer finds them.
Device::ChannelEntry Device::TakeChannel(ChannelHandle channel) {
    ChannelEntry entry;
    const auto found = mChannels.find(channel);
    if (found == mChannels.end()) {
        return entry;
    }
    entry = std::move(found->second);
    mChannels.erase(found);
    std::erase_if(mSyncs, [channel](const auto& sync) { return sync.second.channel == channel; });
    return entry;
}

void Device::Close(ChannelEntry& entry) {
    if (entry.isStream && entry.procs.close != nullptr) {
        entry.channel.reset();  // the decoder lets go of the file first
        entry.procs.close(entry.user);
    }
    // Makes a second Close of the same entry do nothing, so the callback runs once.
    entry.isStream = false;
}

void Device::ChannelFree(ChannelHandle channel) {
    ChannelEntry entry;
    {
        const std::lock_guard lock(mMutex);
        entry = TakeChannel(channel);
    }
    Close(entry);
}

Channel* Device::FindChannel(ChannelHandle channel) const {
    const auto found = mChannels.find(channel);
    return found != mChannels.end() ? found->second.channel.get() : nullptr;
}

bool Device::ChannelPlay(ChannelHandle channel) {
    // Play rewinds the source on the calling thread; the lock keeps that from overlapping a mix
    // that reads the same source.
    const std::lock_guard lock(mMutex);
    Channel* found = FindChannel(channel);
    return found != nullptr && found->Play();
}

void Device::ChannelStop(ChannelHandle channel) {
    const std::lock_guard lock(mMutex);
    if (Channel* found = FindChannel(channel)) {
        found->Stop();
    }
}

ActiveState Device::ChannelIsActive(ChannelHandle channel) const {
    const std::lock_guard lock(mMutex);
    const Channel* found = FindChannel(channel);
    if (found == nullptr || !found->IsPlaying()) {
        return ActiveState::Stopped;
    }
    return mPaused ? ActiveState::Paused : ActiveState::Playing;
}

void Device::ChannelSetVolume(ChannelHandle channel, float volume) {
    const std::lock_guard lock(mMutex);
    if (Channel* found = FindChannel(channel)) {
        found->SetVolume(volume);
    }
}

void Device::ChannelSlideVolume(ChannelHandle channel, float volume, std::uint32_t milliseconds) {
    const std::lock_guard lock(mMutex);
    Channel* found = FindChannel(channel);
    if (found == nullptr) {
        return;
    }
    // 500 ms at 44100 Hz are 22050 frames. The product is taken in 64 bits, so no time overflows
    // it, and since the rate is at least 1000, only 0 ms gives 0 frames.
    const std::uint64_t frames = std::uint64_t{milliseconds} * static_cast<std::uint64_t>(mFrequency) / 1000;
    found->SlideVolume(volume, frames);
    // Render collects a channel's events under the same lock as its mix, so the only event that
    // can be waiting here is from the slide just set.
    if (found->TakeEvents().slideEnded) {
        QueueSyncs(channel, SyncType::Slide);  // a slide of no length ends at once
    }
}

SyncHandle Device::ChannelSetSync(ChannelHandle channel, SyncType type, SyncProc proc, void* user) {
    const std::lock_guard lock(mMutex);
    if (FindChannel(channel) == nullptr || proc == nullptr) {
        return 0;
    }
    const SyncHandle handle = NewHandle();
    mSyncs.emplace(handle, Sync{channel, type, proc, user});
    return handle;
}

void Device::ChannelRemoveSync(SyncHandle sync) {
    const std::lock_guard lock(mMutex);
    mSyncs.erase(sync);
}

// Adds one entry per matching sync and event, so a sync whose event happens twice between pumps is
// delivered twice.
void Device::QueueSyncs(ChannelHandle channel, SyncType type) {
    for (const auto& [handle, sync] : mSyncs) {
        if (sync.channel == channel && sync.type == type) {
            mPending.push_back(handle);
        }
    }
}

void Device::PumpSyncs() {
    std::vector<SyncHandle> pending;
    {
        const std::lock_guard lock(mMutex);
        // Taking the whole queue at once leaves events that occur while the procs run for the next
        // pump.
        pending.swap(mPending);
    }
    for (SyncHandle handle : pending) {
        Sync sync{};
        {
            const std::lock_guard lock(mMutex);
            const auto found = mSyncs.find(handle);
            if (found == mSyncs.end()) {
                continue;
            }
            // Copied so that the proc can run unlocked: it may call back into the device, whose
            // mutex is not recursive, and may remove its own sync.
            sync = found->second;
        }
        sync.proc(handle, sync.channel, sync.user);
    }
}

void Device::Render(std::span<float> stereo) {
    // Mix only adds to the buffer, so it has to start silent, also when there are no channels.
    std::fill(stereo.begin(), stereo.end(), 0.f);
    const std::size_t frames = stereo.size() / kOutputChannels;
    const std::lock_guard lock(mMutex);
    for (auto& [handle, entry] : mChannels) {
        entry.channel->Mix(stereo.data(), frames, mScratch);
        const Channel::Events events = entry.channel->TakeEvents();
        // When both fall in one mix, the slide's syncs are queued ahead of the end's.
        if (events.slideEnded) {
            QueueSyncs(handle, SyncType::Slide);
        }
        if (events.ended) {
            QueueSyncs(handle, SyncType::End);
        }
    }
    // Channels sum freely and are limited once here: 0.8 and 0.7 make 1.5, which becomes 1. NaN is
    // tested separately because clamp would let it through.
    for (float& value : stereo) {
        value = std::isnan(value) ? 0.f : std::clamp(value, -1.f, 1.f);
    }
}

}  // namespace audio
