#pragma once

#include "Core/File/ImageContainer.h"

#include <memory>

namespace psd {
class Document;
}

namespace file {

// A PSD document as an image container. Groups give the layers their path names; the bottom record is
// not read. A "|box" layer keeps its rectangle without an image, a "|center" layer only its centre point.
// Layer images are the decoded pixels: width x height 32-bit ARGB values, little-endian, rows from the top.
class PsdFile : public ImageContainer {
public:
    // Reads the document through the parent (so documents in packs are readable too); one that cannot be
    // read is logged and leaves the container without layers. Rectangles are multiplied by layoutScale.
    PsdFile(base::WString path, FileContainer* parent, float layoutScale = 1.f);
    ~PsdFile() override;

    std::unique_ptr<base::Stream> OpenStream(const base::WString& name) override;
    // The layer itself; an empty extension in the list gives its (last) position to outIndex.
    std::unique_ptr<ImageFileInfo> OpenImageFile(const base::WString& name, Extensions extensions = {},
                                                 int* outIndex = nullptr) override;
    // A layer of that (lower-cased) name exists: its image is inside the document.
    bool FileExists(const base::WString& name) override { return Exists(name); }

private:
    void AddLayers(float layoutScale);

    std::unique_ptr<psd::Document> mDocument;
};

}  // namespace file
