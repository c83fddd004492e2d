#pragma once

#include "Core/Base/Result.h"
#include "Core/File/Container.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace file {

class Archiver;
class ImageContainer;

// Path prefixes served from pack archives: prefix ("td/") -> pack path ("data.dat"), in code-unit order.
using MountTable = std::map<base::WString, base::WString>;

// A container with folders, mounts and listings. The public operations resolve a mount first (a path under a
// mounted prefix whose pack exists is served by that pack's archiver with the rest of the path) and otherwise
// run this container's own Do primitive.
class FileContainer : public Container {
public:
    // The mount table belongs to the file manager and outlives every container that consults it.
    FileContainer(bool inPack, const MountTable& mounts);
    ~FileContainer() override;

    std::unique_ptr<FileInfo> Open(const base::WString& path, Extensions extensions = {},
                                   int* outIndex = nullptr) override;
    bool Exists(const base::WString& path, Extensions extensions = {}, int* outIndex = nullptr);
    bool IsDirectory(const base::WString& path);
    // Appends the files under the folder ("\" accepted, trailing "/" optional): relative to it
    // (sub/name.ext) or with the normalised folder in front. A missing folder gives nothing.
    QVResultEnum ListFiles(const base::WString& folder, bool recursive, std::vector<base::WString>& out, bool relative);
    // The same for the folders directly inside, without a trailing "/".
    QVResultEnum ListDirectories(const base::WString& folder, std::vector<base::WString>& out, bool relative);

    // A layered document: a folder of that name with its "layers.xml", else name + ".psd", else a file named
    // exactly so; null when there is none. Layer rectangles are multiplied by the layout scale.
    std::unique_ptr<ImageContainer> OpenImageContainer(const base::WString& path, float layoutScale = 1.f);

    bool IsInPack() const { return mInPack; }
    const MountTable& GetMountTable() const { return *mMounts; }

    // The storage's own primitives, without mounts. Names come out as sub + name (relative) or
    // prefix + sub + name, found under folder + sub.
    virtual bool DoExists(const base::WString& path, Extensions extensions, int* outIndex) = 0;
    virtual bool DoIsDirectory(const base::WString& path) = 0;
    virtual QVResultEnum DoListFiles(const base::WString& prefix, const base::WString& folder, const base::WString& sub,
                                     bool recursive, std::vector<base::WString>& out, bool relative) = 0;
    virtual QVResultEnum DoListDirectories(const base::WString& prefix, const base::WString& folder,
                                           const base::WString& sub, std::vector<base::WString>& out,
                                           bool relative) = 0;

protected:
    // The archiver serving the path and the path inside it; a null archiver when no mount applies (no
    // prefix matches, its pack is missing here, or the pack was refused as unreadable).
    std::pair<Archiver*, base::WString> ResolveMount(const base::WString& path);

private:
    bool mInPack;
    const MountTable* mMounts;
    // The packs opened so far, by pack path; each is read once and kept until this container goes.
    std::map<base::WString, std::unique_ptr<Archiver>> mArchivers;
};

}  // namespace file
