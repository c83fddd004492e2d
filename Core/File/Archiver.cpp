/*
 * Serves files out of one pack archive through a sorted map of entry names that is filled once, in
 * the constructor. Opening a file looks up its offset and size there and puts a stream over that
 * range of a newly opened pack. Folders are inferred from the names: directory checks and listings
 * look at the run of entries that share a prefix.
 */
#include "Core/File/Archiver.h"

#include "Core/Base/FileStream.h"
#include "Core/Base/FrameStream.h"
#include "Core/Base/Log.h"

#include <set>

namespace file {

Archiver::Archiver(base::WString prefix, base::WString packPath, FileContainer& parent)
    : FileContainer(true, parent.GetMountTable()),
      mParent(&parent),
      mPrefix(std::move(prefix)),
      mPackPath(std::move(packPath)) {
    base::FileStream pack;
    base::WString reason = u"it cannot be opened";
    if (pack.Open(mPackPath, FILE_ACCESS_READ, FILE_OPEN_EXISTING) == QV_OK &&
        ReadPackDirectory(pack, mEntries, reason)) {
        mReadable = true;
        if (mEntries.empty()) {
            QV_LOG(u"Pack '%s' holds no entries; it hides every loose file under '%s'.\n", mPackPath, mPrefix);
        }
        return;
    }
    // Drops whatever a failed read left behind, so a refused pack finds no name at all.
    mEntries.clear();
    QV_LOG(u"Pack '%s' refused: %s; the loose files under '%s' serve instead.\n", mPackPath, reason, mPrefix);
}

std::unique_ptr<base::Stream> Archiver::OpenStream(const base::WString& name) {
    const auto found = mEntries.find(name);
    if (found == mEntries.end()) {
        return nullptr;
    }
    auto pack = std::make_unique<base::FileStream>();
    if (pack->Open(mPackPath, FILE_ACCESS_READ, FILE_OPEN_EXISTING) != QV_OK) {
        return nullptr;
    }
    return std::make_unique<base::FrameStream>(std::move(pack), found->second.offset, found->second.size);
}

base::WString Archiver::GetPath() const {
    return mParent->GetPath() + mPrefix;
}

bool Archiver::DoExists(const base::WString& name, Extensions extensions, int* outIndex) {
    // Without extensions the name is looked up as it stands and outIndex is left untouched.
    if (extensions.empty()) {
        return mEntries.contains(name);
    }
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (mEntries.contains(name + base::WString(extensions[i]))) {
            if (outIndex != nullptr) {
                *outIndex = static_cast<int>(i);
            }
            return true;
        }
    }
    return false;
}

template <class Visit>
void Archiver::ForEachNameFrom(const base::WString& start, Visit visit) const {
    // Names that begin with start lie next to each other in the sorted map, so the walk begins at
    // the first candidate and stops at the first mismatch. An empty start visits the whole pack.
    for (auto it = mEntries.lower_bound(start); it != mEntries.end() && it->first.starts_with(start); ++it) {
        visit(it->first);
    }
}

bool Archiver::DoIsDirectory(const base::WString& path) {
    // The added slash keeps longer names apart: for "ui" the entry "ui/a.png" counts, while
    // "ui2/a.png" does not.
    const base::WString below = path + u"/";
    const auto it = mEntries.lower_bound(below);
    return it != mEntries.end() && it->first.starts_with(below);
}

QVResultEnum Archiver::DoListFiles(const base::WString& prefix, const base::WString& folder, const base::WString& sub,
                                   bool recursive, std::vector<base::WString>& out, bool relative) {
    const base::WString start = folder + sub;
    ForEachNameFrom(start, [&](const base::WString& name) {
        // With start "ui/" the entry "ui/icons/a.png" leaves "icons/a.png"; the slash still in it
        // marks a file in a subfolder, which a flat listing skips.
        base::WString inside = name.substr(start.size());
        if (!recursive && inside.find(u'/') != base::WString::npos) {
            return;
        }
        out.push_back(relative ? std::move(inside) : prefix + inside);
    });
    return QV_OK;
}

QVResultEnum Archiver::DoListDirectories(const base::WString& prefix, const base::WString& folder,
                                         const base::WString& sub, std::vector<base::WString>& out, bool relative) {
    const base::WString start = folder + sub;
    // A set, because a folder turns up once for each file below it: "ui/a/x" and "ui/a/y" both
    // yield "a" for start "ui/".
    std::set<base::WString> folders;
    ForEachNameFrom(start, [&](const base::WString& name) {
        // The search begins after start, so just the first folder level is cut out; a name with no
        // further slash is a file directly inside and adds nothing.
        const size_t slash = name.find(u'/', start.size());
        if (slash != base::WString::npos) {
            folders.insert(name.substr(start.size(), slash - start.size()));
        }
    });
    for (const base::WString& name : folders) {
        out.push_back(relative ? name : prefix + name);
    }
    return QV_OK;
}

}  // namespace file
