/*
 * Holds the image groups in one list and finds them by scanning it, by name or by a sheet row's
 * attributes. The list owns each group through a pointer, so references handed out stay valid
 * while it grows and end with clear().
 */
#include "td/TDResources.h"

#include "Core/Base/Encoding.h"
#include "td/TDXml.h"

TDImageGroup& TDResources::getGroup(const base::WString& name) {
    if (TDImageGroup* found = findGroup(name)) {
        return *found;
    }
    mGroups.push_back(std::make_unique<TDImageGroup>(name));
    return *mGroups.back();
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
        // Either attribute is enough for a match, and the first group wins with its own id and
        // picture unchanged. The empty checks matter: without a "psd" the name is just "td/",
        // which would match any other group made from a picture alone.
        if ((!psd.empty() && group->name() == name) || (!picture.empty() && group->picturePath == picture)) {
            return group.get();
        }
    }
    auto group = std::make_unique<TDImageGroup>(name);
    group->id = readInt(&element, "id");
    group->picturePath = picture;
    mGroups.push_back(std::move(group));
    return mGroups.back().get();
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
    // Unlike getGroup, a lookup of a frame never creates the group.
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
    mGroups.clear();
}
