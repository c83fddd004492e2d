/*
 * Reads and writes the player's progress and settings directly in the XML element of the current
 * profile, with few values copied out. Getters look up a child element and often create it with a
 * default, while setters change it and then save the whole profiles file. Only the game mode and
 * the upgrade levels are cached, and these caches and the element pointer must be renewed together
 * when the current profile changes. The map context supplies level counts, unlocked episodes,
 * upgrade steps and the mode in play.
 */
#include "td/PlayerProfile.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/File/Profiles.h"
#include "td/TDMapContext.h"

#include <tinyxml2.h>

#include <algorithm>

namespace {

using tinyxml2::XMLElement;

// Splits the modes in two: every mode other than hardcore falls into the same group wherever this
// test is used.
bool isHardcore(int mode) {
    return mode == TDMapContext::kHardcoreMode;
}

// The first child of that name whose integer attribute has the value.
XMLElement* findByInt(XMLElement* parent, const char* name, const char* attribute, int value) {
    for (XMLElement* item = parent->FirstChildElement(name); item != nullptr; item = item->NextSiblingElement(name)) {
        if (item->IntAttribute(attribute) == value) {
            return item;
        }
    }
    return nullptr;
}

// The same for a text attribute.
XMLElement* findByText(XMLElement* parent, const char* name, const char* attribute, const std::string& value) {
    for (XMLElement* item = parent->FirstChildElement(name); item != nullptr; item = item->NextSiblingElement(name)) {
        const char* stored = item->Attribute(attribute);
        // The null test must come first, because comparing a string with a null pointer is
        // undefined.
        if (stored != nullptr && value == stored) {
            return item;
        }
    }
    return nullptr;
}

// Accepts a null list, so const methods can pass on the result of findChild without creating the
// element.
template <class Visit>
void forEachLevelRecord(const XMLElement* levels, Visit visit) {
    if (levels == nullptr) {
        return;
    }
    for (const XMLElement* record = levels->FirstChildElement("level"); record != nullptr;
         record = record->NextSiblingElement("level")) {
        visit(*record);
    }
}

// Episode 2 gives "episode2h" in hardcore mode and "episode2n" in any other, so the other modes
// share one value.
std::string episodeVisitedName(int episode, int mode) {
    return "episode" + std::to_string(episode) + (isHardcore(mode) ? "h" : "n");
}

// These names sit on the same element as the episode names. The prefixes differ, so the two kinds
// cannot collide.
std::string eventName(int event) {
    return "event" + std::to_string(event);
}

}  // namespace

PlayerProfile::PlayerProfile(TDMapContext* map, file::Profiles* profiles)
    : mMap(map), mProfiles(profiles != nullptr ? profiles : file::Profiles::GetInstance()) {
    // Binding comes first because ensureStructure writes through mElement, which is null until
    // then.
    bindCurrent();
    reloadNames();
    ensureStructure();
}

void PlayerProfile::bindCurrent() {
    // A loaded profiles file always has a current profile.
    if (mProfiles->GetCurrentProfile() == nullptr) {
        // Loading happens only when nothing is current, so a later rebind keeps the document
        // already in memory.
        mProfiles->Load();
    }
    // The pointer belongs to the profiles document. It has to be fetched again after the current
    // profile changes, or reads and writes would go to the previous element.
    mElement = mProfiles->GetCurrentProfile();
}

// Changes the document only in memory, and the next save writes it. The version is overwritten
// even when the profile already has one.
void PlayerProfile::ensureStructure() {
    child("levels");
    child("towers");
    mElement->SetAttribute("version", kVersion);
}

XMLElement* PlayerProfile::findChild(const char* name) const {
    return mElement->FirstChildElement(name);
}

XMLElement* PlayerProfile::child(const char* name) {
    XMLElement* element = findChild(name);
    return element != nullptr ? element : mElement->InsertNewChildElement(name);
}

// The default is written only when the element is created. An existing element that lacks the
// attribute is left alone and reads as zero or false. T selects the attribute overload, so the
// literal passed decides how the value is written.
template <class T>
XMLElement* PlayerProfile::childWithDefault(const char* name, const char* attribute, T value) {
    XMLElement* element = findChild(name);
    if (element == nullptr) {
        element = mElement->InsertNewChildElement(name);
        element->SetAttribute(attribute, value);
    }
    return element;
}

XMLElement* PlayerProfile::findLevelRecord(int episode, int level, int mode) {
    XMLElement* levels = child("levels");
    for (XMLElement* record = levels->FirstChildElement("level"); record != nullptr;
         record = record->NextSiblingElement("level")) {
        // Level, episode and mode together identify a record. An absent attribute reads as 0, so a
        // record without "mode" matches mode 0.
        if (record->IntAttribute("n") == level && record->IntAttribute("episode") == episode &&
            record->IntAttribute("mode") == mode) {
            return record;
        }
    }
    XMLElement* record = levels->InsertNewChildElement("level");
    record->SetAttribute("n", level);
    record->SetAttribute("episode", episode);
    record->SetAttribute("mode", mode);
    return record;
}

// Asking for a level never played gives zeros, but also leaves an empty record in the document
// through findLevelRecord.
TDLevelResult PlayerProfile::getLevelResult(int episode, int level, int mode) {
    const XMLElement* record = findLevelRecord(episode, level, mode);
    TDLevelResult result;
    result.kills = record->IntAttribute("kills");
    result.combo = record->IntAttribute("combo");
    result.healthBonus = record->IntAttribute("healthBonus");
    result.stars = record->IntAttribute("stars");
    result.gems = record->IntAttribute("gems");
    result.high = record->IntAttribute("high");
    result.mode = mode;
    return result;
}

void PlayerProfile::saveLevelResult(int episode, int level, int mode, const TDLevelResult& result) {
    XMLElement* record = findLevelRecord(episode, level, mode);
    record->SetAttribute("combo", result.combo);
    record->SetAttribute("kills", result.kills);
    record->SetAttribute("healthBonus", result.healthBonus);
    record->SetAttribute("gems", result.gems);
    // With a stored high score of 500 and 2 stars, a new result of 420 points and 3 stars leaves
    // 500 and 3. A fresh record has neither attribute and counts as 0.
    record->SetAttribute("high", std::max(record->IntAttribute("high"), result.getTotalScore()));
    record->SetAttribute("stars", std::max(record->IntAttribute("stars"), result.stars));
    mElement->SetAttribute("lastEpisode", episode);
    // The record holds the gems of the latest run, while the profile total grows with every run.
    // writeGems is used instead of addGems so that the file is saved once, after all the changes.
    writeGems(getGems() + result.gems);
    save();
}

int PlayerProfile::getLastEpisode() const {
    return mElement->IntAttribute("lastEpisode");
}

// Walks the levels in order and stops at the first without stars: stars of 3, 1, 0, 2 give level
// 2. Each level checked gets a record if it had none. An episode with no levels gives -1.
int PlayerProfile::firstUnplayedLevel(int episode, int mode) {
    const int count = isHardcore(mode) ? mMap->getHardcoreLevelCount(episode) : mMap->getLevelCount(episode);
    for (int level = 0; level < count; ++level) {
        if (findLevelRecord(episode, level, mode)->IntAttribute("stars") <= 0) {
            return level;
        }
    }
    return count - 1;
}

// Levels open one after another: if level 2 is the first without stars, levels 0 to 2 are open and
// 3 is not. Once all have stars, the last level is the limit and the whole episode is open.
bool PlayerProfile::isLevelOpen(int episode, int level, int mode) {
    return level <= firstUnplayedLevel(episode, mode);
}

void PlayerProfile::getBestProgress(int& episode, int& level) const {
    episode = 0;
    level = 0;
    // Counting down makes the first unlocked episode found the highest one. If none is unlocked,
    // episode 0 stays.
    for (int candidate = mMap->getEpisodeCount() - 1; candidate >= 0; --candidate) {
        if (mMap->isEpisodeUnlocked(candidate)) {
            episode = candidate;
            break;
        }
    }
    const int mode = mMap->getMode();
    forEachLevelRecord(findChild("levels"), [&](const XMLElement& record) {
        if (record.IntAttribute("episode") == episode && record.IntAttribute("mode") == mode &&
            record.IntAttribute("stars") > 0) {
            // Takes the highest level number with stars, whatever gaps lie below it: stars on
            // levels 0, 1 and 4 give 4, where firstUnplayedLevel would give 2.
            level = std::max(level, record.IntAttribute("n"));
        }
    });
}

// Modes are not told apart, so a level finished in two modes adds the stars of both records.
int PlayerProfile::countStars(int episode) const {
    int stars = 0;
    forEachLevelRecord(findChild("levels"), [&](const XMLElement& record) {
        if (episode == -1 || record.IntAttribute("episode") == episode) {
            stars += record.IntAttribute("stars");
        }
    });
    return stars;
}

int PlayerProfile::getGems() {
    return childWithDefault("gems", "amount", kStartingGems)->IntAttribute("amount");
}

// Does not save, which lets callers combine it with other changes. Each caller must save
// afterwards.
void PlayerProfile::writeGems(int gems) {
    child("gems")->SetAttribute("amount", gems);
}

void PlayerProfile::setGems(int gems) {
    writeGems(gems);
    save();
}

void PlayerProfile::addGems(int gems) {
    writeGems(getGems() + gems);
    save();
}

// Reads 0 for an episode never marked, without creating the element.
int PlayerProfile::getEpisodeVisited(int episode, int mode) const {
    const XMLElement* visited = findChild("episodeVisited");
    return visited != nullptr ? visited->IntAttribute(episodeVisitedName(episode, mode).c_str()) : 0;
}

void PlayerProfile::setEpisodeVisited(int episode, int mode, int value) {
    child("episodeVisited")->SetAttribute(episodeVisitedName(episode, mode).c_str(), value);
    save();
}

bool PlayerProfile::isEventSeen(int event) const {
    const XMLElement* visited = findChild("episodeVisited");
    return visited != nullptr && visited->BoolAttribute(eventName(event).c_str());
}

void PlayerProfile::setEventSeen(int event) {
    child("episodeVisited")->SetAttribute(eventName(event).c_str(), true);
    save();
}

float PlayerProfile::readVolume(const char* name) {
    XMLElement* element = childWithDefault(name, "v", 1.0f);
    const float volume = element->FloatAttribute("v");
    // NaN fails both comparisons and so goes on to the correction. A value of 1.5 becomes 1, and
    // -0.2 becomes 0.
    if (volume >= 0.0f && volume <= 1.0f) {
        return volume;
    }
    const float corrected = volume > 1.0f ? 1.0f : 0.0f;  // NaN too reads as silence
    // The attribute must exist at this point: a missing or unreadable one would have read as 0 and
    // been returned above.
    QV_LOG(u"Profile: %s volume %s is outside 0..1; %f is used\n", std::string(name),
           std::string(element->Attribute("v")), corrected);
    // Writing the value back keeps the next read from logging again. The file itself changes only
    // with a later save.
    element->SetAttribute("v", corrected);
    return corrected;
}

float PlayerProfile::getSoundVolume() {
    return readVolume("sound");
}

float PlayerProfile::getMusicVolume() {
    return readVolume("music");
}

// The value is stored as given, and the range is checked when it is next read.
void PlayerProfile::setSoundVolume(float volume) {
    child("sound")->SetAttribute("v", volume);
    save();
}

void PlayerProfile::setMusicVolume(float volume) {
    child("music")->SetAttribute("v", volume);
    save();
}

int PlayerProfile::getMode() {
    // The cache holds the mode of one profile, so takeCurrentProfile empties it and the next call
    // reads the new element.
    if (!mModeCache) {
        mModeCache = childWithDefault("mode", "v", 0)->IntAttribute("v");
    }
    return *mModeCache;
}

// Document and cache are set together, because getMode does not look at the document again once
// the cache is filled.
void PlayerProfile::setMode(int mode) {
    child("mode")->SetAttribute("v", mode);
    mModeCache = mode;
    save();
}

bool PlayerProfile::isFullscreen() {
    return childWithDefault("fs", "v", true)->BoolAttribute("v");
}

void PlayerProfile::setFullscreen(bool fullscreen) {
    child("fs")->SetAttribute("v", fullscreen);
    save();
}

XMLElement* PlayerProfile::tutorial() {
    // Without the element the tutorial is offered, so one made on demand offers it too.
    return childWithDefault("tutorial", "avail", true);
}

// Gives the same default as tutorial() but creates nothing, which keeps it const.
bool PlayerProfile::isTutorialAvailable() const {
    const XMLElement* element = findChild("tutorial");
    return element == nullptr || element->BoolAttribute("avail");
}

void PlayerProfile::setTutorialAvailable(bool available) {
    tutorial()->SetAttribute("avail", available);
    save();
}

// Reports through created whether the document was changed, so a getter saves only when it added
// something. The tutorial element may be added on the way, and then the step is new too.
XMLElement* PlayerProfile::tutorialStep(int id, bool& created) {
    XMLElement* list = tutorial();
    XMLElement* step = findByInt(list, "step", "id", id);
    created = step == nullptr;
    if (created) {
        step = list->InsertNewChildElement("step");
        step->SetAttribute("id", id);
        step->SetAttribute("state", 0);
    }
    return step;
}

XMLElement* PlayerProfile::tutorialParam(const std::string& name, bool& created) {
    XMLElement* list = tutorial();
    XMLElement* param = findByText(list, "param", "name", name);
    created = param == nullptr;
    if (created) {
        param = list->InsertNewChildElement("param");
        param->SetAttribute("name", name.c_str());
        param->SetAttribute("v", 0);
    }
    return param;
}

// The first query of an unknown step adds it with state 0 and writes the file. Later queries only
// read.
int PlayerProfile::getTutorialStepState(int id) {
    bool created = false;
    const int state = tutorialStep(id, created)->IntAttribute("state");
    if (created) {
        save();
    }
    return state;
}

void PlayerProfile::setTutorialStepState(int id, int state) {
    bool created = false;
    tutorialStep(id, created)->SetAttribute("state", state);
    save();
}

int PlayerProfile::getTutorialParam(const std::string& name) {
    bool created = false;
    const int value = tutorialParam(name, created)->IntAttribute("v");
    if (created) {
        save();
    }
    return value;
}

void PlayerProfile::setTutorialParam(const std::string& name, int value) {
    bool created = false;
    tutorialParam(name, created)->SetAttribute("v", value);
    save();
}

// Appends without looking for an equal spot. A duplicate does not alter the answer of isSpotOwned,
// which stops at the first match. The mode stored is the map's, not the one from getMode.
void PlayerProfile::addOwnedSpot(const base::WString& name, int episode, int level) {
    XMLElement* spot = child("owned")->InsertNewChildElement("spot");
    spot->SetAttribute("name", base::ToNarrowString(name, base::ENCODING_UTF8).c_str());
    spot->SetAttribute("episode", episode);
    spot->SetAttribute("level", level);
    spot->SetAttribute("mode", mMap->getMode());
    save();
}

bool PlayerProfile::isSpotOwned(const base::WString& name, int episode, int level) const {
    const XMLElement* owned = findChild("owned");
    if (owned == nullptr) {
        return false;
    }
    // The name is converted with the same encoding as in addOwnedSpot, so the stored bytes can be
    // compared directly.
    const std::string bytes = base::ToNarrowString(name, base::ENCODING_UTF8);
    const bool hardcore = isHardcore(mMap->getMode());
    for (const XMLElement* spot = owned->FirstChildElement("spot"); spot != nullptr;
         spot = spot->NextSiblingElement("spot")) {
        const char* stored = spot->Attribute("name");
        // Modes are compared by group: a spot bought in one mode other than hardcore is owned in
        // all such modes, but not in hardcore.
        if (stored != nullptr && bytes == stored && spot->IntAttribute("episode") == episode &&
            spot->IntAttribute("level") == level && isHardcore(spot->IntAttribute("mode")) == hardcore) {
            return true;
        }
    }
    return false;
}

XMLElement* PlayerProfile::upgradeList() {
    if (XMLElement* list = findChild("upgrades")) {
        return list;
    }
    XMLElement* list = mElement->InsertNewChildElement("upgrades");
    for (const int id : mMap->getUpgradeIds()) {
        XMLElement* upgrade = list->InsertNewChildElement("upgrade");
        upgrade->SetAttribute("id", id);
        // Level -1 means nothing bought, since 0 is already the first step.
        upgrade->SetAttribute("level", -1);
    }
    save();
    return list;
}

// Limits the level to -1 up to the last step. With 3 steps, a stored 5 becomes 2 and a stored -4
// becomes -1; with 0 steps, a stored 0 becomes -1. A negative step count sets no upper limit. The
// document keeps its stored value.
int PlayerProfile::checkedUpgradeLevel(int id, int stored) const {
    const int steps = mMap->getUpgradeStepCount(id);
    int level = std::max(stored, -1);
    if (steps >= 0 && level >= steps) {
        level = steps - 1;
    }
    if (level != stored) {
        QV_LOG(u"Profile: upgrade %d has no step %d; step %d is used\n", id, stored, level);
    }
    return level;
}

int PlayerProfile::getUpgradeLevel(int id) {
    // Checked before the cache and not stored in it, so the bought levels are still there when the
    // mode changes back.
    if (isHardcore(mMap->getMode())) {
        return -1;  // bought upgrades do not apply
    }
    if (const auto cached = mUpgradeCache.find(id); cached != mUpgradeCache.end()) {
        return cached->second;
    }
    // Stored in advance to cover both early returns below, so an upgrade without an entry is
    // searched for only once.
    mUpgradeCache[id] = -1;
    XMLElement* list = findChild("upgrades");
    if (list == nullptr) {
        // Called only to create and save the list. A new list has nothing bought, so its entries
        // need no reading.
        upgradeList();
        return -1;
    }
    const XMLElement* upgrade = findByInt(list, "upgrade", "id", id);
    if (upgrade == nullptr) {
        return -1;
    }
    // The corrected level is cached, so a wrong stored level is logged once and not on every
    // query.
    return mUpgradeCache[id] = checkedUpgradeLevel(id, upgrade->IntAttribute("level", -1));
}

void PlayerProfile::setUpgradeLevel(int id, int level) {
    mUpgradeCache[id] = level;
    // Raised even if the level is the same as before. Code comparing revisions then merely
    // refreshes once too often.
    ++mUpgradesRevision;
    XMLElement* list = upgradeList();
    XMLElement* upgrade = findByInt(list, "upgrade", "id", id);
    // Reached for an id that the list did not have when it was created, for example an upgrade
    // added to the game later.
    if (upgrade == nullptr) {
        upgrade = list->InsertNewChildElement("upgrade");
        upgrade->SetAttribute("id", id);
    }
    upgrade->SetAttribute("level", level);
    save();
}

void PlayerProfile::save() {
    mProfiles->Save();
}

void PlayerProfile::reloadNames() {
    const std::vector<base::WString> names = mProfiles->GetProfileNames();
    mNames.clear();
    mCurrentName.clear();
    // With exactly one profile, both the list and the current name stay empty.
    if (names.size() == 1) {
        return;
    }
    mCurrentName = mProfiles->GetCurrentProfileName();
    if (names.size() > 1) {
        // The first profile is left out: a file with A, B and C gives B and C here, while
        // getFileNames gives all three.
        mNames.assign(names.begin() + 1, names.end());
    }
}

std::vector<base::WString> PlayerProfile::getFileNames() const {
    return mProfiles->GetProfileNames();
}

// The order matters. Rebinding comes first so that later reads use the new element. The caches are
// emptied before the map is told, because anything it reads from this profile in that call would
// otherwise get the previous profile's mode and upgrades.
void PlayerProfile::takeCurrentProfile() {
    bindCurrent();
    save();
    mUpgradeCache.clear();
    ++mUpgradesRevision;
    mModeCache.reset();
    mMap->onProfileSelected();
    reloadNames();
}

void PlayerProfile::selectProfile(const base::WString& name) {
    mProfiles->SetCurrentProfile(name);
    takeCurrentProfile();
}

void PlayerProfile::createProfile(const base::WString& name) {
    selectProfile(name);
    // Must follow the selection, since it fills in whichever element is bound at that moment.
    ensureStructure();
}

void PlayerProfile::renameCurrentProfile(const base::WString& name) {
    // The renamed element stays current, even if another profile carries the same name.
    mProfiles->RenameCurrentProfile(name);
    takeCurrentProfile();
}

void PlayerProfile::deleteCurrentProfile() {
    mProfiles->RemoveProfile(mProfiles->GetCurrentProfileName());
    // The names are read after the removal, so index 1 is a remaining profile. Deleting B from A,
    // B and C leaves A and C and selects C. With fewer than two names left, the profile that is
    // current after the removal is taken.
    const std::vector<base::WString> names = mProfiles->GetProfileNames();
    selectProfile(names.size() >= 2 ? names[1] : mProfiles->GetCurrentProfileName());
}
