/*
 * Turns layered documents into named groups of frame lists and keeps them in one vector for lookup
 * by name. Groups arrive in bulk from the sprite roots, or singly through getGroup and
 * getGroupForNode, which search first and add a group only on a miss. Lookups scan in the order of
 * adding, so the earliest group of a name wins.
 */
#include "td/sprites/TDResources.h"

#include "Core/Base/Encoding.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Render.h"
#include "td/data/TDXml.h"

namespace {

// The frame lists a group sorts its layers into, by the folder that holds them ("" is the top).
constexpr const char* kListNames[] = {"rotate", "f_00",    "f_01", "f_02",       "f_03", "f_04",  "f_05",
                                      "f_06",   "f_07",    "f_08", "f_09",       "f_10", "f_11",  "f_12",
                                      "f_13",   "f_14",    "f_15", "blast",      "idle", "shot",  "pivot",
                                      "fire",   "s_point", "",     "base_point", "walk", "death", "special"};

// The lists of a group from the folder `prefix` of an open document ("" for the document's top).
void readLists(file::ImageContainer& document, const base::WString& prefix, TDImageGroup& group) {
    // With prefix "ui" the list "idle" reads folder "ui/idle" and the list "" reads "ui" itself;
    // with an empty prefix they read "idle" and the document's top.
    for (const char* list : kListNames) {
        base::WString folder = prefix;
        if (*list != '\0') {
            folder += (folder.empty() ? u"" : u"/") + base::ToWideString(list);
        }
        std::vector<base::WString> names;
        document.ListFiles(folder, false, names, false);
        TDFrameList frames;
        for (const base::WString& name : names) {
            // A layer that gives no frame is skipped, so a frame's index can be lower than its
            // layer's place among the names.
            if (auto frame = TDFrameEntry::createFromPsdLayer(document, name)) {
                frames.push_back(std::move(frame));
            }
        }
        group.setFrames(list, std::move(frames));
    }
}

}  // namespace

void TDResources::loadFolder(const base::WString& path) {
    const std::unique_ptr<file::ImageContainer> document = file::FileManager::GetInstance()->OpenImageContainer(path);
    if (document == nullptr) {
        return;
    }
    std::vector<base::WString> folders;
    document->ListDirectories(u"", folders, true);
    for (const base::WString& folder : folders) {
        // Appended with no search for the name: loading the same document twice adds duplicates
        // that findGroup does not reach.
        mGroups.push_back(std::make_unique<TDImageGroup>(u"td/" + folder));
        readLists(*document, folder, *mGroups.back());
    }
}

void TDResources::loadSpriteRoots() {
    for (const char16_t* root : kSpriteRoots) {
        loadFolder(root);
    }
}

// Callers search for the group first. The returned reference survives later additions, because the
// vector holds pointers and growing it does not move the groups.
TDImageGroup& TDResources::addGroup(const base::WString& name, const base::WString& documentPath) {
    mGroups.push_back(std::make_unique<TDImageGroup>(name));
    TDImageGroup& group = *mGroups.back();
    if (documentPath.empty()) {
        return group;  // one plain picture
    }
    group.hasDocument = true;
    if (const auto document = file::FileManager::GetInstance()->OpenImageContainer(documentPath)) {
        readLists(*document, u"", group);
    }
    return group;
}

TDImageGroup& TDResources::getGroup(const base::WString& name) {
    if (TDImageGroup* found = findGroup(name)) {
        return *found;
    }
    // The name doubles as the document path. A failed open still leaves a registered group, so the
    // next call finds it and does not try again.
    return addGroup(name, name);
}

TDImageGroup* TDResources::getGroupForNode(const tinyxml2::XMLElement& element) {
    const std::string psd = readText(&element, "psd");
    const std::string img = readText(&element, "img");
    if (psd.empty() && img.empty()) {
        return nullptr;
    }
    const base::WString name = u"td/" + base::ToWideString(psd);
    const base::WString picture = img.empty() ? base::WString() : u"td/" + base::ToWideString(img);
    for (const auto& group : mGroups) {
        // Without "psd" the name is just "td/" for every such row, so comparing it would merge
        // unrelated rows. A match is returned as it stands; the fields below are filled only for a
        // new group.
        if ((!psd.empty() && group->name() == name) || (!picture.empty() && group->picturePath == picture)) {
            return group.get();
        }
    }
    TDImageGroup& group = psd.empty() ? addGroup(name, base::WString()) : addGroup(name, name);
    group.id = readInt(&element, "id");
    if (!psd.empty()) {
        group.sourcePath = "td/" + psd;
    }
    group.picturePath = picture;
    if (!picture.empty()) {
        group.picture = loadImage(picture, nullptr);
    }
    return &group;
}

TDImageGroup* TDResources::findGroup(const base::WString& name) const {
    for (const auto& group : mGroups) {
        if (group->name() == name) {
            return group.get();
        }
    }
    return nullptr;
}

const TDFrameEntry* TDResources::findFrame(const base::WString& group, const base::WString& frameName,
                                           const std::string& list) const {
    const TDImageGroup* found = findGroup(group);
    if (found == nullptr) {
        return nullptr;
    }
    for (const auto& frame : found->frames(list)) {
        if (frame->name == frameName) {
            return frame.get();
        }
    }
    return nullptr;
}

void TDResources::clear() {
    // Frees the groups, so group references and frame pointers handed out before are dangling
    // afterwards.
    mGroups.clear();
}

render::Image TDResources::loadImage(const base::WString& name, file::ImageContainer* container) const {
    render::Image image;
    if (mRender != nullptr && mRender->LoadTexture(name, container, image, nullptr) != QV_OK) {
        image.Release();
    }
    return image;
}
