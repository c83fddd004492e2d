/*
 * Holds the layers of one opened document and answers queries by name, group and position. A
 * derived class fills it through AddLayer and supplies OpenImageFile, to which Open forwards. The
 * layers are owned by a map sorted by name, while a second list points at the same objects in the
 * order they were added. File listings walk the list to keep that order; group queries use the
 * map, where names with a common prefix stand next to each other.
 */
#include "Core/File/ImageContainer.h"

#include "Core/Base/Path.h"
#include "Core/File/FileContainer.h"

#include <set>

namespace file {
namespace {

// Letter case follows the C locale: only ASCII letters change.
base::WString ToLower(base::WString text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

// The callers cut names at the length of this prefix, so a non-empty one has to end in "/": with a
// bare "menu", "menu2/play" would match as well.
base::WString GroupPrefix(const base::WString& folder) {
    return ToLower(base::NormalizeDirectory(folder));
}

}  // namespace

ImageContainer::ImageContainer(base::WString path, FileContainer* parent) : mPath(std::move(path)), mParent(parent) {}

ImageContainer::~ImageContainer() = default;

std::unique_ptr<FileInfo> ImageContainer::Open(const base::WString& name, Extensions extensions, int* outIndex) {
    return OpenImageFile(name, extensions, outIndex);
}

base::WString ImageContainer::GetPath() const {
    return mParent->GetPath() + mPath + u"/";
}

const base::ImageInfo* ImageContainer::GetImageInfo(const base::WString& name) const {
    return FindLayer(name);
}

const base::ImageInfo* ImageContainer::GetLayer(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= mLayerList.size()) {
        return nullptr;
    }
    return mLayerList[static_cast<std::size_t>(index)];
}

QVResultEnum ImageContainer::ListFiles(const base::WString& folder, bool recursive, std::vector<base::WString>& out,
                                       bool relative) const {
    const base::WString prefix = GroupPrefix(folder);
    for (const base::ImageInfo* layer : mLayerList) {
        const base::WString& name = layer->mName;
        if (!name.starts_with(prefix)) {
            continue;
        }
        // With the prefix "menu/", "menu/buttons/play" leaves "buttons/play", whose slash shows
        // that it lies deeper; "menu/title" leaves "title" and is listed either way.
        const base::WString rest = name.substr(prefix.size());
        if (!recursive && rest.find(u'/') != base::WString::npos) {
            continue;
        }
        out.push_back(relative ? rest : name);
    }
    return QV_OK;
}

QVResultEnum ImageContainer::ListDirectories(const base::WString& folder, std::vector<base::WString>& out,
                                             bool relative) const {
    const base::WString prefix = GroupPrefix(folder);
    std::set<base::WString> seen;
    for (auto it = mLayers.lower_bound(prefix); it != mLayers.end() && it->first.starts_with(prefix); ++it) {
        const std::size_t slash = it->first.find(u'/', prefix.size());
        if (slash == base::WString::npos) {
            continue;
        }
        // For "menu/buttons/play" under "menu/" the slash is at 12, so 12 - 5 = 7 characters give
        // "buttons". Other layers of that group give the same text, which the set lets through
        // once.
        const base::WString group = it->first.substr(prefix.size(), slash - prefix.size());
        if (seen.insert(group).second) {
            out.push_back(relative ? group : prefix + group);
        }
    }
    return QV_OK;
}

bool ImageContainer::Exists(const base::WString& name) const {
    return FindLayer(ToLower(name)) != nullptr;
}

bool ImageContainer::DirectoryExists(const base::WString& name) const {
    const base::WString prefix = GroupPrefix(name);
    // An empty prefix would match whatever layer comes first, so the top level does not count as a
    // directory.
    if (prefix.empty()) {
        return false;
    }
    const auto it = mLayers.lower_bound(prefix);
    return it != mLayers.end() && it->first.starts_with(prefix);
}

void ImageContainer::AddLayer(std::unique_ptr<base::ImageInfo> layer) {
    // The name is copied first because the next call may take the layer away. If the name is
    // taken, try_emplace leaves the map as it is, the new description is dropped on return, and
    // the list gets the earlier one again.
    const base::WString name = layer->mName;
    const auto entry = mLayers.try_emplace(name, std::move(layer)).first;
    mLayerList.push_back(entry->second.get());
}

base::ImageInfo* ImageContainer::FindLayer(const base::WString& name) const {
    const auto it = mLayers.find(name);
    return it == mLayers.end() ? nullptr : it->second.get();
}

std::unique_ptr<ImageFileInfo> ImageContainer::MakeFileInfo(const base::ImageInfo& layer, base::WString path,
                                                            bool inPack) {
    return std::make_unique<ImageFileInfo>(base::GetFileNameWithoutExtension(layer.mName), std::move(path), this,
                                           inPack, layer);
}

}  // namespace file
