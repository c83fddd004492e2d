#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Base/WideString.h"
#include "Core/Render/Image.h"
#include "td/sprites/TDImageGroup.h"

#include <array>
#include <memory>
#include <vector>

namespace file {
class ImageContainer;
}
namespace render {
class Render;
}
namespace tinyxml2 {
class XMLElement;
}

// The registry of image groups by name. A group is read from its layered document when first asked for:
// its frame lists with the layers' names, rectangles and pictures. A document that cannot be opened gives
// a group with empty lists. Pictures are loaded only while a renderer is set; without one (the headless
// simulation) groups carry their geometry alone.
class TDResources : public base::Singletone<TDResources> {
public:
    // The documents of the units, the towers and the map's interface pictures, each a folder of groups.
    static constexpr std::array<const char16_t*, 8> kSpriteRoots = {
        u"td/units/t1units", u"td/units/t2units", u"td/units/t3units", u"td/towers/artillery",
        u"td/towers/dart",   u"td/towers/cannon", u"td/towers/support", u"td/data/ui_parts"};

    // Every sub-folder of the document at that path becomes a group "td/" + sub-folder name.
    void loadFolder(const base::WString& path);
    // Every sprite root, as the level loads them.
    void loadSpriteRoots();
    // The first group of that name, opened from that path when missing.
    TDImageGroup& getGroup(const base::WString& name);
    // The group of a sheet row by its "psd" and "img" attributes; null when both are empty. Only the
    // attributes the row has are compared, so rows without "img" never share a picture-less group.
    TDImageGroup* getGroupForNode(const tinyxml2::XMLElement& element);
    TDImageGroup* findGroup(const base::WString& name) const;
    // The frame of that list whose name equals frameName, or null.
    const TDFrameEntry* findFrame(const base::WString& group, const base::WString& frameName,
                                  const std::string& list) const;
    void clear();

    // The renderer that loads the pictures of the groups made from now on; null for none. Not owned.
    void setRender(render::Render* render) { mRender = render; }
    render::Render* getRender() const { return mRender; }
    // A picture by name, relative to the container when one is given; empty without a renderer or when
    // it cannot be loaded.
    render::Image loadImage(const base::WString& name, file::ImageContainer* container) const;

private:
    TDImageGroup& addGroup(const base::WString& name, const base::WString& documentPath);

    std::vector<std::unique_ptr<TDImageGroup>> mGroups;
    render::Render* mRender = nullptr;
};
