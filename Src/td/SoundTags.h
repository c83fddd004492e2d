#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/WideString.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PlayerProfile;
class Sound;
class SoundSystem;

namespace vx {

// A tag of the sound sheet and the playback channel of its file.
struct SoundTag {
    base::WString name;
    base::WString file;  // below "td/data/sound/"; empty for a silent tag
    int group = 0;       // read and kept; playback does not use it
    float volume = 0.f;  // read and kept; playback uses the profile's volume
    std::unique_ptr<Sound> sound;
};

// One line of the sound sheet as written: "name;file;volume;group;unused", every space removed.
struct SoundSheetRow {
    std::string name;
    std::string file;
    float volume = 0.f;
    int group = 0;
};

// The rows of a sound sheet's text in order; comment lines (a name beginning with '#') are left out.
std::vector<SoundSheetRow> readSoundSheet(std::string_view text);

// Sounds played by tag name; the sheet maps each tag to a file. Effects play at the sound volume of the
// player's profile, music at its music volume.
class SoundTags : public base::Singletone<SoundTags> {
public:
    static constexpr const char16_t* kSheetPath = u"td/sounds_sheet.csv";
    static constexpr const char* kSoundFolder = "td/data/sound/";

    // Plays through the process-wide sound system, which the first sound starts.
    SoundTags();
    explicit SoundTags(SoundSystem& system);
    // The sounds go before the sound system.
    ~SoundTags() override;

    std::vector<base::SingletoneBase*> GetDependencies() override;

    // Replaces every tag with those of the sheet (a missing sheet leaves none).
    bool loadSheet(const base::WString& path);
    // The first tag of the name with a file plays from its start (restarting itself, never overlapping); false
    // when no tag of the name has a file.
    bool play(const base::WString& tag);
    // One track, over and over, at the profile's music volume.
    void playMusic(const base::WString& path);

    // The profile whose volumes apply: the level controller's, for as long as it lives. Without one, the
    // volumes stored in the sound system apply.
    void setProfile(PlayerProfile* profile) { mProfile = profile; }
    PlayerProfile* getProfile() const { return mProfile; }

    const std::vector<SoundTag>& getTags() const { return mTags; }

private:
    SoundSystem& system();

    SoundSystem* mSystem;
    PlayerProfile* mProfile = nullptr;
    std::vector<SoundTag> mTags;
};

// The tag of a pattern with one record id, such as "enemy%ddie". Tags are played on every shot and hit: each
// is made once and kept for the process.
const base::WString& soundTag(std::u16string_view pattern, int id);

// Starts a music track through the process-wide sound tags.
void playMusic(const base::WString& path);

}  // namespace vx
