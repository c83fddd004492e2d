/*
 * Provides the disk side of FileContainer, plus free functions that create, delete and rename on
 * disk. Paths become narrow strings just before each platform call, and names found in a folder
 * are widened again on the way back. Existence and folder checks use the same search and differ
 * only in the directory flag they expect.
 */
#include "Core/File/FileManagerWin32.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/FileStream.h"
#include "Platform/Desktop/FileSystem.h"
#include "Platform/Desktop/Process.h"

namespace file {

namespace {

std::string Native(const base::WString& path) {
    return base::ToNarrowString(path);
}

bool IsFile(const base::WString& path) {
    const auto found = desktop::FindFirstFile(Native(path));
    return found && !found->directory;
}

bool IsListable(const std::string& name) {
    // "." and ".." stand for the folder itself and its parent; a recursive listing that entered
    // them would not end.
    return !name.empty() && name != "." && name != "..";
}

}  // namespace

// The base is built before mMounts, so it may do no more here than keep the address, which is all
// its constructor does with it.
FileManagerWin32::FileManagerWin32() : FileContainer(false, mMounts) {}

// Goes straight to the disk without looking at mounts; a path under a mounted prefix reaches its
// pack through Open.
std::unique_ptr<base::Stream> FileManagerWin32::OpenStream(const base::WString& path) {
    auto stream = std::make_unique<base::FileStream>();
    if (stream->Open(path, FILE_ACCESS_READ, FILE_OPEN_EXISTING) != QV_OK) {
        return nullptr;
    }
    return stream;
}

bool FileManagerWin32::DoExists(const base::WString& path, Extensions extensions, int* outIndex) {
    if (extensions.empty()) {
        return IsFile(path);
    }
    // The order of the extensions decides: if both "a.ogg" and "a.wav" exist, {u".ogg", u".wav"}
    // gives index 0.
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (IsFile(path + base::WString(extensions[i]))) {
            if (outIndex != nullptr) {
                *outIndex = static_cast<int>(i);
            }
            return true;
        }
    }
    return false;
}

bool FileManagerWin32::DoIsDirectory(const base::WString& path) {
    const auto found = desktop::FindFirstFile(Native(path));
    return found && found->directory;
}

QVResultEnum FileManagerWin32::DoListFiles(const base::WString& prefix, const base::WString& folder,
                                           const base::WString& sub, bool recursive, std::vector<base::WString>& out,
                                           bool relative) {
    for (const auto& entry : desktop::FindFiles(Native(folder + sub + u"*"))) {
        if (!IsListable(entry.name)) {
            continue;
        }
        const base::WString name = sub + base::ToWideString(entry.name);
        if (!entry.directory) {
            out.push_back(relative ? name : prefix + name);
        } else if (recursive) {
            DoListFiles(prefix, folder, name + u"/", recursive, out, relative);
        }
    }
    return QV_OK;
}

QVResultEnum FileManagerWin32::DoListDirectories(const base::WString& prefix, const base::WString& folder,
                                                 const base::WString& sub, std::vector<base::WString>& out,
                                                 bool relative) {
    for (const auto& entry : desktop::FindFiles(Native(folder + sub + u"*"))) {
        if (entry.directory && IsListable(entry.name)) {
            const base::WString name = sub + base::ToWideString(entry.name);
            out.push_back(relative ? name : prefix + name);
        }
    }
    return QV_OK;
}

// Relative paths start from the new directory afterwards, including those by which archivers
// reopen their packs, while entries already read stay as they are.
QVResultEnum FileManagerWin32::SetCurrentDirectory(const base::WString& path) {
    return desktop::ChangeCurrentDirectory(Native(path)) ? QV_OK : QV_FAIL;
}

QVResultEnum FileManagerWin32::DeleteFile(const base::WString& path) {
    // The qualifier selects the free function; a plain DeleteFile would find this method and call
    // itself without end.
    return file::DeleteFile(path);
}

QVResultEnum CreateDirectory(const base::WString& path) {
    return desktop::MakeDirectory(Native(path)) ? QV_OK : QV_FAIL;
}

QVResultEnum DeleteFile(const base::WString& path) {
    return desktop::DeleteFile(Native(path)) ? QV_OK : QV_FAIL;
}

// Like the two functions above, it does not consult the mount table, so both names are paths on
// disk.
QVResultEnum RenameFile(const base::WString& from, const base::WString& to) {
    return desktop::RenameFile(Native(from), Native(to)) ? QV_OK : QV_FAIL;
}

}  // namespace file
