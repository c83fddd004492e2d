/*
 * Keeps the list of player profiles as an XML document in memory and edits that document directly.
 * mDocument owns the nodes, while mRoot and mCurrent are plain pointers into it, so they must be
 * reset whenever the document or their element goes away. Load builds the tree from the file or
 * starts a fresh one, and SetCurrentProfile loads by itself if nothing has been loaded yet.
 * Changes stay in memory until Save or the destructor writes them out. If a damaged file could not
 * be moved aside, saving stays blocked until the next Load.
 */
#include "Core/File/Profiles.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/FileStream.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ReadTextFile.h"
#include "Core/File/ReplaceFile.h"
#include "Core/File/UserDataFileContainer.h"

#include <cstdint>
#include <string>

namespace file {

namespace {

constexpr const char* kRootElement = "Profiles";
constexpr const char* kProfileElement = "Profile";
constexpr const char* kCurrentAttribute = "currentProfile";
constexpr const char* kNameAttribute = "name";

// The stored name as UTF-8; a profile without one counts as unnamed.
const char* NameBytes(const tinyxml2::XMLElement* profile) {
    const char* name = profile->Attribute(kNameAttribute);
    return name != nullptr ? name : "";
}

base::WString NameOf(const tinyxml2::XMLElement* profile) {
    return base::ToWideString(NameBytes(profile), base::ENCODING_UTF8);
}

tinyxml2::XMLElement* FirstProfile(tinyxml2::XMLElement* root) {
    return root->FirstChildElement(kProfileElement);
}

tinyxml2::XMLElement* NextProfile(tinyxml2::XMLElement* profile) {
    return profile->NextSiblingElement(kProfileElement);
}


}  // namespace

Profiles::Profiles(UserDataFileContainer* folder)
    : mFolder(folder != nullptr ? folder : UserDataFileContainer::GetInstance()) {}

// Saving needs the folder, so the container has to outlive this object; GetDependencies names it
// for that reason. Without a loaded document there is nothing to write and the file is left alone.
Profiles::~Profiles() {
    if (mDocument != nullptr) {
        Save();
    }
}

std::vector<base::SingletoneBase*> Profiles::GetDependencies() {
    return {mFolder};
}

void Profiles::Load() {
    // Replacing the document frees the old nodes and drops unsaved changes. Both pointers are
    // cleared with it, and a pointer obtained earlier from GetCurrentProfile is no longer valid.
    mDocument = std::make_unique<tinyxml2::XMLDocument>(true);
    mRoot = nullptr;
    mCurrent = nullptr;
    mSaveBlocked = false;
    if (mFolder->Exists(kFileName)) {
        mRoot = ReadFile();
    }
    if (mRoot == nullptr) {
        // A failed read can leave nodes behind, for instance a root of another name. They are
        // removed so that the new root stands alone.
        mDocument->Clear();
        mRoot = mDocument->NewElement(kRootElement);
        mDocument->InsertEndChild(mRoot);
        // mRoot must be set by now, otherwise SetCurrentProfile would call Load again. The new
        // root has no children, so this call also creates the default profile.
        SetCurrentProfile(kDefaultProfileName);
        return;
    }
    if (const char* current = mRoot->Attribute(kCurrentAttribute)) {
        // If the attribute names a profile that is not in the list, SetCurrentProfile appends one
        // of that name.
        SetCurrentProfile(base::ToWideString(current, base::ENCODING_UTF8));
        return;
    }
    // A root that names no current profile: the first one serves.
    tinyxml2::XMLElement* first = FirstProfile(mRoot);
    SetCurrentProfile(first != nullptr ? NameOf(first) : base::WString(kDefaultProfileName));
}

tinyxml2::XMLElement* Profiles::ReadFile() {
    const std::string text = ReadTextFile(*mFolder, kFileName);
    const base::LogStyle error = base::MakeLogStyle(u"error");
    // Empty text counts as a parse error as well, so an empty file is put aside like a damaged
    // one.
    if (mDocument->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        QV_LOG(u"Profiles: cannot parse \"%s\": %s %s\n", error, GetFilePath(), std::string(mDocument->ErrorName()),
               std::string(mDocument->ErrorStr()));
    } else if (tinyxml2::XMLElement* root = mDocument->FirstChildElement(kRootElement)) {
        return root;
    } else {
        QV_LOG(u"Profiles: \"%s\" has no Profiles element\n", error, GetFilePath());
    }
    KeepUnreadableFile();
    return nullptr;
}

// "profiles.xml.bad", then "profiles.xml.bad.1", ".bad.2", ...: the first name no earlier copy holds.
base::WString Profiles::FreeBadCopyName() const {
    const base::WString first = base::WString(kFileName) + u".bad";
    base::WString name = first;
    for (int number = 1; mFolder->Exists(name); ++number) {
        name = first + u"." + base::ToWideString(std::to_string(number), base::ENCODING_UTF8);
    }
    return name;
}

void Profiles::KeepUnreadableFile() {
    const base::WString path = GetFilePath();
    const base::WString kept = mFolder->GetPath() + FreeBadCopyName();
    const base::LogStyle error = base::MakeLogStyle(u"error");
    // Once the file has been renamed, a later Save can write a new one under the usual name
    // without destroying the old content.
    if (RenameFile(path, kept) == QV_OK) {
        QV_LOG(u"Profiles: the unreadable file is kept as \"%s\"; starting with a fresh profile list\n", error, kept);
        return;
    }
    mSaveBlocked = true;
    QV_LOG(u"Profiles: cannot keep \"%s\" aside; it stays untouched and no profile is saved in this run\n", error,
           path);
}

void Profiles::SetCurrentProfile(const base::WString& name) {
    // Load selects a profile of its own before the requested one is looked up. With no file on
    // disk, asking for "Anna" first therefore leaves two profiles, the default one and "Anna",
    // with "Anna" current.
    if (mRoot == nullptr) {
        Load();
    }
    mCurrent = FindProfile(name);
    if (mCurrent == nullptr) {
        mCurrent = mRoot->InsertNewChildElement(kProfileElement);
        mCurrent->SetAttribute(kNameAttribute, base::ToNarrowString(name, base::ENCODING_UTF8).c_str());
    }
    // The attribute is what Load goes by next time, so it has to change together with mCurrent. It
    // is taken from the element itself; for a profile without a name it becomes empty, which finds
    // the first unnamed profile again.
    mRoot->SetAttribute(kCurrentAttribute, NameBytes(mCurrent));
}

void Profiles::RenameCurrentProfile(const base::WString& name) {
    if (mCurrent == nullptr) {
        return;
    }
    const std::string bytes = base::ToNarrowString(name, base::ENCODING_UTF8);
    // The name is stored in two places, the element and the root. If just the element changed, the
    // next Load would not find the old name and would append a profile for it.
    mCurrent->SetAttribute(kNameAttribute, bytes.c_str());
    mRoot->SetAttribute(kCurrentAttribute, bytes.c_str());
}

void Profiles::RemoveProfile(const base::WString& name) {
    if (mRoot == nullptr) {
        return;
    }
    tinyxml2::XMLElement* profile = FindProfile(name);
    if (profile == nullptr) {
        return;
    }
    // The comparison has to come before DeleteChild, which frees the element.
    const bool wasCurrent = profile == mCurrent;
    mRoot->DeleteChild(profile);
    if (wasCurrent) {
        mCurrent = nullptr;
        tinyxml2::XMLElement* first = FirstProfile(mRoot);
        // The lookup by name lands on this same element, since it is the first in document order.
        // If none is left, a default profile is created, so removing the last profile does not
        // leave the list empty.
        SetCurrentProfile(first != nullptr ? NameOf(first) : base::WString(kDefaultProfileName));
    }
}

base::WString Profiles::GetCurrentProfileName() const {
    return mCurrent != nullptr ? NameOf(mCurrent) : base::WString();
}

std::vector<base::WString> Profiles::GetProfileNames() const {
    std::vector<base::WString> names;
    if (mRoot == nullptr) {
        return names;
    }
    // Unnamed profiles appear as empty strings and repeated names appear repeatedly, so positions
    // match the Profile elements.
    for (tinyxml2::XMLElement* profile = FirstProfile(mRoot); profile != nullptr; profile = NextProfile(profile)) {
        names.push_back(NameOf(profile));
    }
    return names;
}

// mRoot must not be null; the callers test it or load first. Names are compared as decoded wide
// strings, and case matters.
tinyxml2::XMLElement* Profiles::FindProfile(const base::WString& name) const {
    for (tinyxml2::XMLElement* profile = FirstProfile(mRoot); profile != nullptr; profile = NextProfile(profile)) {
        if (NameOf(profile) == name) {
            return profile;
        }
    }
    return nullptr;
}

QVResultEnum Profiles::Save() {
    if (mDocument == nullptr || mSaveBlocked) {
        return QV_FAIL;
    }
    // Only the declaration and the root go back: stray text beside the root parses once but may not print back
    // into something that parses again.
    tinyxml2::XMLPrinter printer;
    // Comments inside the root are kept, as the whole element is printed; those beside it are
    // dropped.
    for (const tinyxml2::XMLNode* node = mDocument->FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (node->ToDeclaration() != nullptr || node == mRoot) {
            node->Accept(&printer);
        }
    }
    const base::WString path = GetFilePath();
    // CStrSize includes the terminating null, which must not end up in the file.
    const auto size = static_cast<base::u32>(printer.CStrSize() - 1);
    const QVResultEnum saved = ReplaceFile(path, [&printer, size](base::FileStream& stream) {
        // A short write is reported as a failure so that a truncated document is not taken for a
        // complete one.
        return stream.Write(printer.CStr(), size) == size ? QV_OK : QV_FAIL;
    });
    if (saved != QV_OK) {
        QV_LOG(u"Profiles: cannot save \"%s\"; the file on disk is left as it was\n", base::MakeLogStyle(u"error"),
               path);
        return QV_FAIL;
    }
    return QV_OK;
}

base::WString Profiles::GetFilePath() const {
    return mFolder->GetPath() + kFileName;
}

}  // namespace file
