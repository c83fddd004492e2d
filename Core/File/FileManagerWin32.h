#pragma once

#include "Core/File/FileContainer.h"

namespace file {

// The disk: paths relative to the current directory (the data root), UTF-8 at the system boundary.
// Lookups on disk follow the file system's letter case.
class FileManagerWin32 : public FileContainer {
public:
    FileManagerWin32();

    // A file stream opened for reading; null when the file cannot be opened.
    std::unique_ptr<base::Stream> OpenStream(const base::WString& path) override;
    base::WString GetPath() const override { return {}; }

    // A file (not a folder) of that name exists; with extensions, the first path + extension that does.
    // A "*" or "?" in the last component matches as in a folder search.
    bool DoExists(const base::WString& path, Extensions extensions, int* outIndex) override;
    bool DoIsDirectory(const base::WString& path) override;
    // In the file system's order; folders are entered only when recursive and never listed themselves.
    QVResultEnum DoListFiles(const base::WString& prefix, const base::WString& folder, const base::WString& sub,
                             bool recursive, std::vector<base::WString>& out, bool relative) override;
    QVResultEnum DoListDirectories(const base::WString& prefix, const base::WString& folder, const base::WString& sub,
                                   std::vector<base::WString>& out, bool relative) override;

    QVResultEnum SetCurrentDirectory(const base::WString& path);
    QVResultEnum DeleteFile(const base::WString& path);

    // Callers add mounts directly; there is no removal.
    MountTable& GetMounts() { return mMounts; }

private:
    MountTable mMounts;
};

// Creates one folder; QV_FAIL when it exists already or its parent is missing.
QVResultEnum CreateDirectory(const base::WString& path);
QVResultEnum DeleteFile(const base::WString& path);
// Gives a file a new name, replacing a file of that name in one step (so readers see the old or the new one).
QVResultEnum RenameFile(const base::WString& from, const base::WString& to);

}  // namespace file
