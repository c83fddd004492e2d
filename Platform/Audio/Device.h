#pragma once

#include "Platform/Audio/Backend.h"
#include "Platform/Audio/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace audio {

class Channel;
struct SampleData;

// The audio device: samples, channels and streams mixed into one output. Until Init succeeds every call
// is a silent no-op (handles come back 0), so a machine without sound runs on without it.
//
// Calls come from one thread (the main thread). The mix runs on the backend's thread: it decodes streams
// and reads their files there, and queues syncs, which PumpSyncs delivers on the calling thread. Every call
// that touches the mix waits for a mix in progress, so once ChannelFree returns, that stream's file
// callbacks are not called again.
class Device {
public:
    explicit Device(std::unique_ptr<Backend> backend);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Starts the output at the mix rate; false with the reason in GetLastError.
    bool Init(int frequency);
    bool IsStarted() const { return mStarted; }
    int GetFrequency() const { return mFrequency; }
    // Why the latest failed call failed.
    const std::string& GetLastError() const { return mLastError; }

    // Pauses and restarts all output; channels keep their state, and slides stand still while paused.
    void Pause();
    void Start();

    // Decodes an Ogg Vorbis or RIFF WAV file (told apart by content) held in memory; the bytes may go once
    // this returns.
    SampleHandle SampleLoad(std::span<const std::uint8_t> bytes);
    // Frees the sample and every channel playing it.
    void SampleFree(SampleHandle sample);
    // A new channel of the sample, stopped, at full volume.
    ChannelHandle SampleGetChannel(SampleHandle sample);

    // A stream reading an Ogg Vorbis or RIFF WAV file through the callbacks; its header is read here, the
    // rest while it plays. On failure the close callback has been called.
    ChannelHandle StreamCreate(const FileProcs& procs, void* user);

    // Stops and frees a channel or a stream (whose close callback is then called) with its syncs.
    void ChannelFree(ChannelHandle channel);
    // Plays the channel from its start, also when it plays already.
    bool ChannelPlay(ChannelHandle channel);
    void ChannelStop(ChannelHandle channel);
    ActiveState ChannelIsActive(ChannelHandle channel) const;
    // Volume 0 is silence, 1 the decoded level; a set during a slide does not end the slide.
    void ChannelSetVolume(ChannelHandle channel, float volume);
    // Slides the volume to the value over the time; replaces a slide under way, whose sync then never fires.
    void ChannelSlideVolume(ChannelHandle channel, float volume, std::uint32_t milliseconds);

    // Calls proc (through PumpSyncs) each time the event happens on the channel, until the sync is removed
    // or the channel freed.
    SyncHandle ChannelSetSync(ChannelHandle channel, SyncType type, SyncProc proc, void* user);
    void ChannelRemoveSync(SyncHandle sync);
    // Delivers the syncs the mix queued since the last pump, in order. A sync removed or freed meanwhile,
    // also by an earlier proc of the same pump, is dropped.
    void PumpSyncs();

private:
    struct Sync {
        ChannelHandle channel;
        SyncType type;
        SyncProc proc;
        void* user;
    };
    // A stream's channel also holds the file that must be closed when it goes.
    struct ChannelEntry {
        std::unique_ptr<Channel> channel;
        FileProcs procs{};
        void* user = nullptr;
        bool isStream = false;
    };

    void SetPaused(bool paused);
    void Render(std::span<float> stereo);
    Handle NewHandle();
    Channel* FindChannel(ChannelHandle channel) const;
    ChannelHandle AddChannel(ChannelEntry entry);
    // Removes the channel and its syncs; the caller lets the entry go outside the lock.
    ChannelEntry TakeChannel(ChannelHandle channel);
    static void Close(ChannelEntry& entry);
    void QueueSyncs(ChannelHandle channel, SyncType type);
    bool Fail(std::string reason);

    std::unique_ptr<Backend> mBackend;
    bool mStarted = false;
    int mFrequency = 0;
    std::string mLastError;

    mutable std::mutex mMutex;  // everything below is shared with the mix
    bool mPaused = false;
    Handle mLastHandle = 0;
    std::map<SampleHandle, std::shared_ptr<const SampleData>> mSamples;
    std::map<ChannelHandle, ChannelEntry> mChannels;
    std::map<SyncHandle, Sync> mSyncs;
    std::vector<SyncHandle> mPending;
    std::vector<float> mScratch;
};

}  // namespace audio
