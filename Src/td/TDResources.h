#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/WideString.h"
#include "td/TDImageGroup.h"

#include <memory>
#include <vector>

namespace file {
class ImageContainer;
}
namespace tinyxml2 {
class XMLElement;
}

// The registry of image groups by name. A group is read from its layered document when first asked for:
// its frame lists with the layers' names and rectangles. A document that cannot be opened gives a group
// with empty lists. The layers' pictures are the drawing's to load.
class TDResources : public base::Singletone<TDResources> {
public:
    // Every sub-folder of the document at that path becomes a group "td/" + sub-folder name.
    void loadFolder(const base::WString& path);
    // The first group of that name, created when missing.
    TDImageGroup& getGroup(const base::WString& name);
    // The group of a sheet row by its "psd" and "img" attributes; null when both are empty.
    TDImageGroup* getGroupForNode(const tinyxml2::XMLElement& element);
    TDImageGroup* findGroup(const base::WString& name) const;
    // The frame of that list whose name equals frameName, or null.
    const TDFrameEntry* findFrame(const base::WString& group, const base::WString& frameName,
                                  const std::string& list) const;
    void clear();

private:
    TDImageGroup& addGroup(const base::WString& name, const base::WString& documentPath);

    std::vector<std::unique_ptr<TDImageGroup>> mGroups;
};
