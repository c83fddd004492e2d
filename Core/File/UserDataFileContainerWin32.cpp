/*
 * Maps container paths onto a disk folder by putting the root in front and handing queries to the
 * process-wide file manager. Reading differs: it opens a file stream directly. Until SetRootPath
 * is called the root is empty, and paths go to the disk operations as given.
 */
#include "Core/File/UserDataFileContainerWin32.h"

#include "Core/Base/FileStream.h"
#include "Core/Base/MakeDirectories.h"
#include "Core/File/FileManager.h"

namespace file {

namespace {

// The disk operations of the process-wide file manager.
FileManagerWin32& Disk() {
    return *FileManager::GetInstance();
}

}  // namespace

// The base class receives the file manager's mount table, so the manager is needed already at
// construction.
UserDataFileContainerWin32::UserDataFileContainerWin32()
    : FileContainer(false, FileManager::GetInstance()->GetMounts()) {}

QVResultEnum UserDataFileContainerWin32::SetRootPath(const base::WString& path) {
    // Paths are appended without a separator: "save/" and "log.html" give "save/log.html", while
    // "save" would give "savelog.html".
    mRootPath = path;
    base::MakeDirectories(path);  // a folder that cannot be made shows up when its files are written
    return QV_OK;
}

std::unique_ptr<base::Stream> UserDataFileContainerWin32::OpenStream(const base::WString& path) {
    auto stream = std::make_unique<base::FileStream>();
    if (stream->Open(mRootPath + path, FILE_ACCESS_READ, FILE_OPEN_EXISTING) != QV_OK) {
        return nullptr;
    }
    return stream;
}

bool UserDataFileContainerWin32::DoExists(const base::WString& path, Extensions extensions, int* outIndex) {
    return Disk().Exists(mRootPath + path, extensions, outIndex);
}

bool UserDataFileContainerWin32::DoIsDirectory(const base::WString& path) {
    return Disk().IsDirectory(mRootPath + path);
}

QVResultEnum UserDataFileContainerWin32::DoListFiles(const base::WString& prefix, const base::WString&,
                                                     const base::WString&, bool recursive,
                                                     std::vector<base::WString>& out, bool relative) {
    // The two unnamed arguments are ignored; root plus prefix alone decides where the listing
    // starts.
    return Disk().ListFiles(mRootPath + prefix, recursive, out, relative);
}

QVResultEnum UserDataFileContainerWin32::DoListDirectories(const base::WString& prefix, const base::WString&,
                                                           const base::WString&, std::vector<base::WString>& out,
                                                           bool relative) {
    return Disk().ListDirectories(mRootPath + prefix, out, relative);
}

}  // namespace file
