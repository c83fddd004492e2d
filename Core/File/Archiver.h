#pragma once

#include "Core/File/FileContainer.h"
#include "Core/File/PackFormat.h"

namespace file {

// A read-only container over a pack archive. The directory is read once, at construction; a pack that
// cannot be read whole is refused (logged, no entries) and mount resolution then serves the loose files.
// Lookups are exact, letter case included.
class Archiver : public FileContainer {
public:
    // The pack path is opened relative to the current directory; the parent is the container that found it.
    Archiver(base::WString prefix, base::WString packPath, FileContainer& parent);

    bool IsReadable() const { return mReadable; }
    const PackEntries& GetEntries() const { return mEntries; }

    // Each stream has its own handle on the pack, so opened files are independent.
    std::unique_ptr<base::Stream> OpenStream(const base::WString& name) override;
    base::WString GetPath() const override;

    bool DoExists(const base::WString& name, Extensions extensions, int* outIndex) override;
    // Some name lies below path + "/"; the pack's root is not a directory by this rule.
    bool DoIsDirectory(const base::WString& path) override;
    // In name order.
    QVResultEnum DoListFiles(const base::WString& prefix, const base::WString& folder, const base::WString& sub,
                             bool recursive, std::vector<base::WString>& out, bool relative) override;
    // Each folder once, in name order.
    QVResultEnum DoListDirectories(const base::WString& prefix, const base::WString& folder, const base::WString& sub,
                                   std::vector<base::WString>& out, bool relative) override;

private:
    // Calls visit(name) for every name that begins with the text, in order.
    template <class Visit>
    void ForEachNameFrom(const base::WString& start, Visit visit) const;

    FileContainer* mParent;
    base::WString mPrefix;
    base::WString mPackPath;
    PackEntries mEntries;
    bool mReadable = false;
};

}  // namespace file
