/*
 * Presents a folder's layers as images, with its file access forwarded to the parent container
 * under the folder's path. The layer list is parsed once, at construction, and image lookups start
 * from it. Stream and existence requests bypass the list, so they also reach files it does not
 * name.
 */
#include "Core/File/PsdFolder.h"

#include "Core/File/FileContainer.h"
#include "Core/File/LayersXml.h"
#include "Core/File/ReadTextFile.h"

#include <string_view>

namespace file {
namespace {

// The endings the texture loader tries for an image.
constexpr std::u16string_view kTextureExtensions[] = {u"", u".dds", u".jpg", u".gif", u".png", u".tga"};

}  // namespace

PsdFolder::PsdFolder(base::WString path, FileContainer* parent, float layoutScale)
    : ImageContainer(std::move(path), parent) {
    const std::string text = ReadFileToString(*mParent, InFolder(u"layers.xml"));
    for (auto& layer : ReadLayersXml(text, GetPath(), layoutScale)) {
        AddLayer(std::move(layer));
    }
}

std::unique_ptr<base::Stream> PsdFolder::OpenStream(const base::WString& name) {
    return mParent->OpenStream(InFolder(name));
}

std::unique_ptr<ImageFileInfo> PsdFolder::OpenImageFile(const base::WString& name, Extensions extensions,
                                                        int* outIndex) {
    const base::ImageInfo* layer = FindLayer(name);
    if (layer == nullptr) {
        return nullptr;
    }
    base::WString path = name;
    // An atlas layer skips the file test and keeps its bare name, since its picture need not be a
    // file of its own.
    if (!layer->mInAtlas && !extensions.empty()) {
        int index = 0;
        if (!mParent->Exists(InFolder(name), extensions, &index)) {
            return nullptr;
        }
        if (outIndex != nullptr) {
            *outIndex = index;
        }
        // With extensions ".dds" and ".png" and only "logo.png" present, index is 1 and "logo"
        // becomes "logo.png".
        path += extensions[static_cast<std::size_t>(index)];
    }
    return MakeFileInfo(*layer, std::move(path), mParent->IsInPack());
}

bool PsdFolder::FileExists(const base::WString& name) {
    return mParent->Exists(InFolder(name), kTextureExtensions);
}

}  // namespace file
