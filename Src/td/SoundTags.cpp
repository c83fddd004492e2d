/*
 * Turns a sound sheet into a list of named tags, each with its own sound object, and plays them by
 * name. Loading reads the rows, creates the sounds and then swaps the list. Playing looks up the
 * tag and takes the volume from the player's profile if one is set, or from the sound system. The
 * free functions build tag names from a pattern and start music through the shared instance.
 */
#include "td/SoundTags.h"

#include "Core/Base/CsvTokenizer.h"
#include "Core/Base/Encoding.h"
#include "Core/Base/Format.h"
#include "Core/Base/TextHelpers.h"
#include "Core/File/ReadTextFile.h"
#include "Core/Sound/SoundSystem.h"
#include "td/data/TDDataSheets.h"
#include "td/PlayerProfile.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vx {

std::vector<SoundSheetRow> readSoundSheet(std::string_view text) {
    std::vector<SoundSheetRow> rows;
    forEachSheetLine(text, [&](const std::string& line) {
        std::string packed;
        // Spaces go before the split, so "shot ; a.wav" yields "shot" and "a.wav". A file name
        // with a space in it therefore loses that space.
        stripChar(line, ' ', packed);
        CsvTokenizer fields(packed, ';', false);
        SoundSheetRow row;
        int unused = 0;
        fields.next(&row.name);
        fields.next(&row.file);
        fields.readFloat(row.volume).readInt(row.group).readInt(unused);
        // Tested after the spaces are removed, so an indented '#' also marks a comment.
        if (!row.name.starts_with('#')) {
            rows.push_back(std::move(row));
        }
    });
    return rows;
}

SoundTags::SoundTags() : mSystem(nullptr) {}

SoundTags::SoundTags(SoundSystem& system) : mSystem(&system) {}

SoundTags::~SoundTags() = default;

std::vector<base::SingletoneBase*> SoundTags::GetDependencies() {
    // Names the sound system only once it is attached. Asking for the dependencies does not start
    // it.
    if (mSystem == nullptr) {
        return {};
    }
    return {mSystem};
}

// Fetches the sound system on first need, so a default-constructed object costs nothing until a
// sound or music is wanted.
SoundSystem& SoundTags::system() {
    if (mSystem == nullptr) {
        mSystem = SoundSystem::GetInstance();
    }
    return *mSystem;
}

bool SoundTags::loadSheet(const base::WString& path) {
    std::vector<SoundTag> tags;
    for (SoundSheetRow& row : readSoundSheet(file::ReadTextFile(path))) {
        SoundTag tag{base::ToWideString(row.name), base::ToWideString(row.file), row.group, row.volume, nullptr};
        // A row without a file is kept as a tag with no sound, and play passes over it.
        if (!row.file.empty()) {
            tag.sound = system().CreateSound(kSoundFolder + row.file);
        }
        tags.push_back(std::move(tag));
    }
    // The old tags go after the new ones are made, so the samples both share are not decoded again.
    mTags = std::move(tags);
    return true;
}

bool SoundTags::play(const base::WString& tag) {
    // Skipping tags without a file lets a playable tag be found behind a silent one of the same
    // name.
    const auto found = std::find_if(mTags.begin(), mTags.end(),
                                    [&](const SoundTag& t) { return !t.file.empty() && t.name == tag; });
    if (found == mTags.end()) {
        return false;
    }
    // A tag whose sound could not be created still counts as found: nothing is heard, but the
    // result is true.
    if (found->sound != nullptr) {
        // Read at each play, so a changed setting applies from the next time the sound starts.
        const float volume = mProfile != nullptr ? mProfile->getSoundVolume() : system().GetSoundVolume();
        found->sound->SetVolume(volume, 0.f);
        found->sound->Play();
    }
    return true;
}

void SoundTags::playMusic(const base::WString& path) {
    SoundSystem& sounds = system();
    sounds.PlayPlaylist({base::ToNarrowString(path)});
    sounds.SetMusicVolume(mProfile != nullptr ? mProfile->getMusicVolume() : sounds.GetMusicVolume());
}

namespace {

// Orders the kept tags by pattern and id; a pattern is looked up by a view, without a copy.
struct TagKeyLess {
    using is_transparent = void;
    // The two sides may be different pair types, one holding a string and the other a view. Both
    // are compared as views, so the order is the same for either.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        const std::u16string_view left = a.first;
        const std::u16string_view right = b.first;
        return left < right || (left == right && a.second < b.second);
    }
};

}  // namespace

// The returned reference stays valid, because map entries do not move when others are added and
// none is removed here. Pattern "enemy%ddie" with id 3 gives "enemy3die".
const base::WString& soundTag(std::u16string_view pattern, int id) {
    static std::map<std::pair<base::WString, int>, base::WString, TagKeyLess> tags;
    const auto found = tags.find(std::pair<std::u16string_view, int>{pattern, id});
    if (found != tags.end()) {
        return found->second;
    }
    base::WString key(pattern);
    base::WString tag = base::FormatString(key, id);
    // The key is moved only now, after the formatting above has used it.
    return tags.emplace(std::pair<base::WString, int>{std::move(key), id}, std::move(tag)).first->second;
}

void playMusic(const base::WString& path) {
    SoundTags::instance()->playMusic(path);
}

}  // namespace vx
