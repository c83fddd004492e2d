#pragma once

#include "Core/File/ImageContainer.h"

namespace file {

// A layer folder: "layers.xml" lists the layers with their rectangles, and each layer's image is the file
// named like the layer inside the folder (or a part of an atlas image). Read through the parent, so a
// folder inside a pack works like a loose one.
class PsdFolder : public ImageContainer {
public:
    // A missing, short or malformed "layers.xml" leaves the folder without layers. Rectangles are multiplied
    // by layoutScale.
    PsdFolder(base::WString path, FileContainer* parent, float layoutScale = 1.f);

    // The parent's stream of folder + "/" + name (the name with its file extension).
    std::unique_ptr<base::Stream> OpenStream(const base::WString& name) override;
    // With extensions, a layer that is not in an atlas must have its image file, whose path then ends in the
    // extension found (its position goes to outIndex).
    std::unique_ptr<ImageFileInfo> OpenImageFile(const base::WString& name, Extensions extensions = {},
                                                 int* outIndex = nullptr) override;
    // The image file exists with one of the texture extensions.
    bool FileExists(const base::WString& name) override;

private:
    base::WString InFolder(const base::WString& name) const { return mPath + u"/" + name; }
};

}  // namespace file
