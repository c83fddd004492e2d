#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "Core/Base/WideString.h"

#include <tinyxml2.h>

#include <memory>
#include <vector>

namespace file {

class UserDataFileContainer;

// "profiles.xml" in the user-data folder: the root element "Profiles" naming the current profile in
// "currentProfile", and one "Profile" element per player, in creation order. Only Save writes the file.
class Profiles : public base::Singletone<Profiles> {
public:
    static constexpr const char16_t* kFileName = u"profiles.xml";
    static constexpr const char16_t* kDefaultProfileName = u"Player01234567890123456789";

    // The folder is the process-wide user-data container unless one is given (tests).
    explicit Profiles(UserDataFileContainer* folder = nullptr);
    // Saves the document when there is one.
    ~Profiles() override;

    // The user-data container, so that the registry deletes the profiles first.
    std::vector<base::SingletoneBase*> GetDependencies() override;

    // Reads the file anew. A missing file gives one default profile; an unreadable one is kept aside as
    // "profiles.xml.bad" and the same fresh start follows. Nothing is written here.
    void Load();
    // Selects the first profile of exactly that name, or appends a new one; loads first when needed.
    void SetCurrentProfile(const base::WString& name);
    // Nothing without a current profile; another profile of the same name is not checked for.
    void RenameCurrentProfile(const base::WString& name);
    // Deletes the first profile of that name; when it was current, the first remaining one (or a fresh
    // default profile) becomes current. An unknown name changes nothing.
    void RemoveProfile(const base::WString& name);

    // Empty without a current profile.
    base::WString GetCurrentProfileName() const;
    tinyxml2::XMLElement* GetCurrentProfile() const { return mCurrent; }
    // In document order.
    std::vector<base::WString> GetProfileNames() const;

    // Writes the document to a temporary file and renames it to "profiles.xml" only after a complete,
    // checked write, so a failed save leaves the previous file whole. Failures are logged.
    QVResultEnum Save();

private:
    base::WString GetFilePath() const;
    // The root of the parsed file, or null (logged) when it cannot be read, parsed or has no root.
    tinyxml2::XMLElement* ReadFile();
    base::WString FreeBadCopyName() const;
    void KeepUnreadableFile();
    tinyxml2::XMLElement* FindProfile(const base::WString& name) const;

    UserDataFileContainer* mFolder;
    std::unique_ptr<tinyxml2::XMLDocument> mDocument;
    tinyxml2::XMLElement* mRoot = nullptr;
    tinyxml2::XMLElement* mCurrent = nullptr;
    // Set when an unreadable file could not be kept aside: it must not be overwritten.
    bool mSaveBlocked = false;
};

}  // namespace file
