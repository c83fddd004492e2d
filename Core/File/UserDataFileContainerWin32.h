#pragma once

#include "Core/File/FileContainer.h"

namespace file {

// The per-user folder that holds everything the game writes ("profiles.xml", "log.html"). Its primitives
// are the file manager's, with the root in front.
class UserDataFileContainerWin32 : public FileContainer {
public:
    UserDataFileContainerWin32();

    // Keeps the path as given (ending with "/") and creates the folder with its missing parents.
    QVResultEnum SetRootPath(const base::WString& path);
    base::WString GetPath() const override { return mRootPath; }

    // A file stream for reading; null when the file cannot be opened.
    std::unique_ptr<base::Stream> OpenStream(const base::WString& path) override;

    bool DoExists(const base::WString& path, Extensions extensions, int* outIndex) override;
    bool DoIsDirectory(const base::WString& path) override;
    QVResultEnum DoListFiles(const base::WString& prefix, const base::WString& folder, const base::WString& sub,
                             bool recursive, std::vector<base::WString>& out, bool relative) override;
    QVResultEnum DoListDirectories(const base::WString& prefix, const base::WString& folder, const base::WString& sub,
                                   std::vector<base::WString>& out, bool relative) override;

private:
    base::WString mRootPath;
};

}  // namespace file
