#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/Stream.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Sound/Sound.h"
#include "Platform/Audio/Device.h"

#include <memory>
#include <string>
#include <vector>

// Sound effects and music. Starts the audio device, plays one music track at a time (a change fades the
// old one out over a second first; a playlist moves on when a track ends), keeps the music and sound
// volumes and makes the sounds. The process-wide instance comes from GetInstance and plays through SDL;
// tests build their own over a device of their choosing.
//
// Everything runs on the main thread: the device's syncs (fade end, track end) arrive through PumpSyncs,
// which the application calls once per frame, so music changes never race the game's own calls.
class SoundSystem : public base::Singletone<SoundSystem> {
public:
    SoundSystem();
    // Starts the device at 44100 Hz; a device that does not start leaves every sound and track silent.
    SoundSystem(std::shared_ptr<audio::Device> device, resource::ResourceManager& resources);
    // Stops the music and lets go of its file; sounds still alive keep the device.
    ~SoundSystem() override;

    std::vector<base::SingletoneBase*> GetDependencies() override;

    // All output, as the window loses and regains activation.
    void Pause();
    void Resume();

    // Applied to the music at once, also during a fade (which goes on).
    void SetMusicVolume(float volume);
    float GetMusicVolume() const { return mMusicVolume; }
    // Stored for the options; sounds keep the volume they were given.
    void SetSoundVolume(float volume) { mSoundVolume = volume; }
    float GetSoundVolume() const { return mSoundVolume; }

    // A new playback channel of the sample at the path (UTF-8), loaded on first use and shared by every sound
    // of the path. A missing or undecodable file gives a sound that plays nothing.
    std::unique_ptr<Sound> CreateSound(const std::string& path);

    // Plays one track, once; the empty path stops the music at once.
    void PlayMusic(const std::string& path);
    // Plays the tracks in turn from the first, over and over.
    void PlayPlaylist(const std::vector<std::string>& paths);
    // The track that follows the current one (after its fade or its end).
    std::string GetNextMusic() const { return mNextMusic; }

    // Delivers the device's syncs; once per frame, on the main thread.
    void PumpSyncs();

private:
    void SwitchMusic(const std::string& path);
    // The track asked for is the current one: it plays on, comes back from a fade, or starts over once ended.
    void ContinueCurrentMusic();
    void FadeOutTo(const std::string& path);
    // False when the file is missing; a file that does not play still becomes the current track.
    bool StartMusic(const std::string& path);
    void FreeMusic();
    std::string NextInPlaylist(const std::string& path) const;
    static void OnMusicSync(audio::SyncHandle sync, audio::ChannelHandle channel, void* user);

    std::shared_ptr<audio::Device> mDevice;
    resource::ResourceManager* mResources;

    std::vector<std::string> mPlaylist;
    std::string mCurrentMusic;  // playing, fading out, or ended
    std::string mNextMusic;
    audio::ChannelHandle mMusicStream = 0;
    std::unique_ptr<base::Stream> mMusicSource;  // read by the music stream; goes after it
    audio::SyncHandle mFadeSync = 0;             // while the music fades out
    float mMusicVolume = 1.f;
    float mSoundVolume = 1.f;
};
