/*
 * Runs the music as a small state machine around one stream. Requests and syncs meet in
 * SwitchMusic, which continues the current track, fades it out, or frees it and starts the next. A
 * fade's end, or a track's end in a playlist, comes back through PumpSyncs to OnMusicSync, which
 * moves on to mNextMusic. Sound effects take a separate path: CreateSound shares one loaded sample
 * per path and gives each sound its own channel.
 */
#include "Core/Sound/SoundSystem.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/Sound/MusicFile.h"
#include "Core/Sound/ResourceSound.h"
#include "Platform/Audio/SdlBackend.h"

#include <algorithm>

namespace {

constexpr int kMixRate = 44100;
constexpr std::uint32_t kFadeMilliseconds = 1000;

}  // namespace

SoundSystem::SoundSystem()
    : SoundSystem(std::make_shared<audio::Device>(std::make_unique<audio::SdlBackend>()),
                  *resource::ResourceManager::GetInstance()) {}

SoundSystem::SoundSystem(std::shared_ptr<audio::Device> device, resource::ResourceManager& resources)
    : mDevice(std::move(device)), mResources(&resources) {
    if (!mDevice->Init(kMixRate)) {
        QV_LOG(u"Sound: the audio device did not start (%s); sounds and music stay silent\n",
               base::MakeLogStyle(u"error"), mDevice->GetLastError());
    }
}

SoundSystem::~SoundSystem() {
    FreeMusic();
}

std::vector<base::SingletoneBase*> SoundSystem::GetDependencies() {
    return {mResources};
}

void SoundSystem::Pause() {
    mDevice->Pause();
}

void SoundSystem::Resume() {
    mDevice->Start();
}

void SoundSystem::SetMusicVolume(float volume) {
    // Kept even when no stream exists, because StartMusic gives this volume to the next one.
    mMusicVolume = volume;
    if (mMusicStream != 0) {
        mDevice->ChannelSetVolume(mMusicStream, volume);
    }
}

std::unique_ptr<Sound> SoundSystem::CreateSound(const std::string& path) {
    resource::ResourcePtr handle = mResources->Get<resource::ResourceSound>(base::ToWideString(path));
    audio::ChannelHandle channel = 0;
    if (auto* sample = handle.As<resource::ResourceSound>()) {
        // The first sound of a path loads the sample and later ones find it loaded. After a failed
        // load it stays unloaded, so the next sound created for the path tries again.
        if (!sample->IsLoaded()) {
            sample->SetDevice(mDevice);
            sample->Load();
        }
        channel = mDevice->SampleGetChannel(sample->GetSampleHandle());
    }
    return std::make_unique<Sound>(mDevice, std::move(handle), channel);
}

void SoundSystem::PlayMusic(const std::string& path) {
    mPlaylist.clear();
    SwitchMusic(path);
}

void SoundSystem::PlayPlaylist(const std::vector<std::string>& paths) {
    mPlaylist = paths;
    // An empty list only replaces the old playlist; it makes no request to switch or stop the
    // music.
    if (!mPlaylist.empty()) {
        SwitchMusic(mPlaylist.front());
    }
}

void SoundSystem::PumpSyncs() {
    mDevice->PumpSyncs();
}

void SoundSystem::SwitchMusic(const std::string& path) {
    // With no stream (its file was missing or did not play) the current track is asked for afresh.
    if (path == mCurrentMusic && (mMusicStream != 0 || path.empty())) {
        ContinueCurrentMusic();
        return;
    }
    if (mMusicStream != 0) {
        // Only an active track is worth a fade. One that has ended, or a request for silence, goes
        // straight to FreeMusic.
        if (audio::IsActive(mDevice->ChannelIsActive(mMusicStream)) && !path.empty()) {
            FadeOutTo(path);  // the fade's end comes back here
            return;
        }
        FreeMusic();
    }
    // A missing file returns before mCurrentMusic changes. The old name then stands without a
    // stream, so asking for it again starts it afresh instead of continuing it.
    if (!path.empty() && !StartMusic(path)) {
        return;
    }
    mCurrentMusic = path;
}

void SoundSystem::ContinueCurrentMusic() {
    if (mCurrentMusic.empty()) {
        return;
    }
    if (mFadeSync != 0) {
        // Asked back while fading out: the fade and the switch it would end in are called off.
        mDevice->ChannelRemoveSync(mFadeSync);
        // Zero lets a later FadeOutTo begin a new fade.
        mFadeSync = 0;
        mDevice->ChannelSlideVolume(mMusicStream, mMusicVolume, 0);
        // mNextMusic held the target of the cancelled fade; now it is again the track after the
        // current one, or empty without a playlist.
        mNextMusic = NextInPlaylist(mCurrentMusic);
    }
    if (!audio::IsActive(mDevice->ChannelIsActive(mMusicStream))) {
        mDevice->ChannelPlay(mMusicStream);
    }
}

void SoundSystem::FadeOutTo(const std::string& path) {
    mNextMusic = path;
    // If A is playing and B and then C are requested within the second, only mNextMusic changes: B
    // never starts, and C follows when A's fade ends.
    if (mFadeSync != 0) {
        return;  // the fade under way ends in the latest request
    }
    mDevice->ChannelSlideVolume(mMusicStream, 0.f, kFadeMilliseconds);
    mFadeSync = mDevice->ChannelSetSync(mMusicStream, audio::SyncType::Slide, &SoundSystem::OnMusicSync, this);
}

bool SoundSystem::StartMusic(const std::string& path) {
    const auto info = file::FileManager::GetInstance()->Open(base::ToWideString(path));
    // The assignment destroys any previous source, so the stream reading it must be freed before
    // this method is called; SwitchMusic sees to that.
    mMusicSource = info ? info->Open() : nullptr;
    if (!mMusicSource) {
        QV_LOG(u"Music '%s' not found\n", base::MakeLogStyle(u"error"), path);
        return false;
    }
    mMusicStream = mDevice->StreamCreate(MusicFileProcs(), mMusicSource.get());
    if (mMusicStream == 0) {
        if (mDevice->IsStarted()) {
            QV_LOG(u"Music '%s' cannot be played: %s\n", base::MakeLogStyle(u"error"), path, mDevice->GetLastError());
        }
        mMusicSource.reset();
    } else {
        // The volume before the first sound, so that no burst at full volume gets through.
        mDevice->ChannelSetVolume(mMusicStream, mMusicVolume);
        // Without a playlist no end sync is set: the track stops and its stream stays, ready for
        // ContinueCurrentMusic to play again.
        if (!mPlaylist.empty()) {
            mDevice->ChannelSetSync(mMusicStream, audio::SyncType::End, &SoundSystem::OnMusicSync, this);
        }
        mDevice->ChannelPlay(mMusicStream);
    }
    if (!mPlaylist.empty()) {
        mNextMusic = NextInPlaylist(path);
    }
    return true;
}

void SoundSystem::FreeMusic() {
    if (mMusicStream != 0) {
        mDevice->ChannelFree(mMusicStream);  // its file callbacks have finished when this returns
        mMusicStream = 0;
    }
    // A handle left over here would make FadeOutTo believe that the next track is already fading.
    mFadeSync = 0;
    mMusicSource.reset();
}

std::string SoundSystem::NextInPlaylist(const std::string& path) const {
    if (mPlaylist.empty()) {
        return {};
    }
    // With the list A, B, C, the track after A is B and the one after C is A; a path not in the
    // list also leads to A.
    const auto found = std::find(mPlaylist.begin(), mPlaylist.end(), path);
    if (found == mPlaylist.end() || found + 1 == mPlaylist.end()) {
        return mPlaylist.front();
    }
    return *(found + 1);
}

void SoundSystem::OnMusicSync(audio::SyncHandle, audio::ChannelHandle, void* user) {
    auto* system = static_cast<SoundSystem*>(user);
    // This also empties mCurrentMusic, so a playlist of one track starts that track anew instead
    // of taking it for the one already playing.
    system->SwitchMusic({});  // frees the faded or ended track
    // GetNextMusic returns a copy, which matters: StartMusic overwrites mNextMusic while
    // SwitchMusic still needs the path to store it as the current track.
    system->SwitchMusic(system->GetNextMusic());
}
