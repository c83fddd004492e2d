/*
 * Sends each path either to a mounted pack or to the container's own storage. The public
 * operations ask ResolveMount first; when it returns an archiver, that one gets the rest of the
 * path, otherwise the container's own Do methods answer. Archivers are made when a path first
 * needs them and then stay in mArchivers, so a pack's directory is read once per container.
 */
#include "Core/File/FileContainer.h"

#include "Core/Base/Path.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileInfo.h"
#include "Core/File/PsdFile.h"
#include "Core/File/PsdFolder.h"

namespace file {

FileContainer::FileContainer(bool inPack, const MountTable& mounts) : mInPack(inPack), mMounts(&mounts) {}

FileContainer::~FileContainer() = default;

std::pair<Archiver*, base::WString> FileContainer::ResolveMount(const base::WString& path) {
    // The first usable mount in map order wins, and a file missing from its pack is not looked for
    // elsewhere. With "td/" and "td/ui/" both mounted and readable, "td/ui/a.png" goes to the pack
    // of "td/". The pack itself is checked with DoExists, which skips mounts and so cannot come
    // back here.
    for (const auto& [prefix, packPath] : *mMounts) {
        // An empty prefix would hand every path on unchanged, into the archiver and round again.
        if (prefix.empty() || !path.starts_with(prefix) || !DoExists(packPath, {}, nullptr)) {
            continue;
        }
        // The key is the pack path, so two prefixes naming one pack share an archiver. A refused
        // archiver stays in the map as well, which keeps later lookups from reading the pack
        // again.
        auto& archiver = mArchivers[packPath];
        if (!archiver) {
            archiver = std::make_unique<Archiver>(prefix, packPath, *this);
        }
        // A refused pack counts as missing, so the loose files serve.
        if (!archiver->IsReadable()) {
            continue;
        }
        // For prefix "td/" the path "td/ui/a.png" becomes "ui/a.png", the form in which the pack
        // is searched.
        return {archiver.get(), path.substr(prefix.size())};
    }
    return {nullptr, {}};
}

std::unique_ptr<FileInfo> FileContainer::Open(const base::WString& path, Extensions extensions, int* outIndex) {
    if (auto [archiver, rest] = ResolveMount(path); archiver != nullptr) {
        return archiver->Open(rest, extensions, outIndex);
    }
    // Starts at 0 because DoExists writes no index when there are no extensions; the caller's
    // outIndex then receives 0.
    int index = 0;
    if (!DoExists(path, extensions, &index)) {
        return nullptr;
    }
    if (outIndex != nullptr) {
        *outIndex = index;
    }
    base::WString found = path;
    if (!extensions.empty()) {
        found += extensions[index];
    }
    return std::make_unique<FileInfo>(base::GetFileName(path), std::move(found), this, mInPack);
}

bool FileContainer::Exists(const base::WString& path, Extensions extensions, int* outIndex) {
    if (auto [archiver, rest] = ResolveMount(path); archiver != nullptr) {
        return archiver->Exists(rest, extensions, outIndex);
    }
    return DoExists(path, extensions, outIndex);
}

std::unique_ptr<ImageContainer> FileContainer::OpenImageContainer(const base::WString& path, float layoutScale) {
    if (auto [archiver, rest] = ResolveMount(path); archiver != nullptr) {
        return archiver->OpenImageContainer(rest, layoutScale);
    }
    if (DoIsDirectory(path)) {
        return std::make_unique<PsdFolder>(path, this, layoutScale);
    }
    static constexpr std::u16string_view kDocumentExtensions[] = {u".psd", u""};
    int found = 0;
    if (DoExists(path, kDocumentExtensions, &found)) {
        return std::make_unique<PsdFile>(path + base::WString(kDocumentExtensions[found]), this, layoutScale);
    }
    return nullptr;
}

bool FileContainer::IsDirectory(const base::WString& path) {
    if (auto [archiver, rest] = ResolveMount(path); archiver != nullptr) {
        return archiver->IsDirectory(rest);
    }
    return DoIsDirectory(path);
}

QVResultEnum FileContainer::ListFiles(const base::WString& folder, bool recursive, std::vector<base::WString>& out,
                                      bool relative) {
    // Normalised before the mount lookup, so that a folder given as "td" can still match the
    // prefix "td/".
    const base::WString normalized = base::NormalizeDirectory(folder);
    if (auto [archiver, rest] = ResolveMount(normalized); archiver != nullptr) {
        // The full folder goes along as the prefix for output, while the search uses the rest: for
        // "td/ui" the archiver looks under "ui/" and non-relative names still begin with "td/ui/".
        return archiver->DoListFiles(normalized, rest, {}, recursive, out, relative);
    }
    return DoListFiles(normalized, normalized, {}, recursive, out, relative);
}

QVResultEnum FileContainer::ListDirectories(const base::WString& folder, std::vector<base::WString>& out,
                                            bool relative) {
    const base::WString normalized = base::NormalizeDirectory(folder);
    if (auto [archiver, rest] = ResolveMount(normalized); archiver != nullptr) {
        return archiver->DoListDirectories(normalized, rest, {}, out, relative);
    }
    return DoListDirectories(normalized, normalized, {}, out, relative);
}

}  // namespace file
