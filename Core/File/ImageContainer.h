#pragma once

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Result.h"
#include "Core/File/Container.h"
#include "Core/File/ImageFileInfo.h"

#include <map>
#include <memory>
#include <vector>

namespace file {

class FileContainer;

// A layered document opened as a container of layers: a PSD document or a layer folder. Layer names are
// group paths ("menu/buttons/play"). Lookups by name are exact; Exists, DirectoryExists and the listings
// lower-case what they are given, as layer names are lower case wherever those are used.
class ImageContainer : public Container {
public:
    // The parent is the container the document was found in; it is not owned and outlives this one.
    ImageContainer(base::WString path, FileContainer* parent);
    ~ImageContainer() override;

    // The same as OpenImageFile.
    std::unique_ptr<FileInfo> Open(const base::WString& name, Extensions extensions = {},
                                   int* outIndex = nullptr) override;
    // The parent's path + the document path + "/".
    base::WString GetPath() const override;

    // The layer's image as a file of this container (or of its atlas), or null.
    virtual std::unique_ptr<ImageFileInfo> OpenImageFile(const base::WString& name, Extensions extensions = {},
                                                         int* outIndex = nullptr) = 0;
    // The layer's description, owned by the container; null when there is none of that name.
    const base::ImageInfo* GetImageInfo(const base::WString& name) const;
    // The index-th layer in reading order (a repeated name is listed each time with its first description);
    // null out of range.
    const base::ImageInfo* GetLayer(int index) const;
    // The number of distinct layer names.
    int GetLayerCount() const { return static_cast<int>(mLayers.size()); }

    // The layers under a group (normalised, lower-cased), in reading order: whole names or, with relative,
    // without the group part; only those directly in it unless recursive.
    QVResultEnum ListFiles(const base::WString& folder, bool recursive, std::vector<base::WString>& out,
                           bool relative) const;
    // The groups directly under a group, each once, in name order.
    QVResultEnum ListDirectories(const base::WString& folder, std::vector<base::WString>& out, bool relative) const;
    bool Exists(const base::WString& name) const;
    // The layer's image file exists.
    virtual bool FileExists(const base::WString& name) = 0;
    bool DirectoryExists(const base::WString& name) const;

    const base::WString& GetDocumentPath() const { return mPath; }

protected:
    // Maps the layer under its name unless the name is taken, and lists it (or the one holding the name).
    void AddLayer(std::unique_ptr<base::ImageInfo> layer);
    base::ImageInfo* FindLayer(const base::WString& name) const;
    // The result of OpenImageFile: named like the layer without its extension.
    std::unique_ptr<ImageFileInfo> MakeFileInfo(const base::ImageInfo& layer, base::WString path, bool inPack);

    base::WString mPath;  // the document as opened: the ".psd" file or the folder
    FileContainer* mParent;

private:
    std::map<base::WString, std::unique_ptr<base::ImageInfo>> mLayers;
    std::vector<const base::ImageInfo*> mLayerList;
};

}  // namespace file
