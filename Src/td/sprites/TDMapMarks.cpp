/*
 * Copies the map marks' pictures out of the "td/ui" group, which must be loaded before find()
 * runs, because the lookup searches the registered groups and opens no document.
 */
#include "td/sprites/TDMapMarks.h"

#include "Core/Base/Log.h"
#include "td/sprites/TDResources.h"

namespace {

render::Image uiPicture(const char16_t* name) {
    const TDFrameEntry* frame = TDResources::instance()->findFrame(u"td/ui", name, "");
    if (frame == nullptr) {
        QV_LOG(u"map: no picture '%s' in td/ui\n", base::MakeLogStyle(u"error"), name);
        return {};
    }
    return frame->image;
}

}  // namespace

void TDMapMarks::find() {
    healthBar = uiPicture(u"ui/bar");
    badges = {uiPicture(u"ui/l1"), uiPicture(u"ui/l2"), uiPicture(u"ui/l3")};
    boost = uiPicture(u"ui/power_buff");
    area = uiPicture(u"ui/radius");
}
