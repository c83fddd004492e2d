/*
 * Reads an edge and its control point as given; ends that name no point are only logged, later, by
 * TDLevel::validate.
 */
#include "td/data/TDLink.h"

#include "Core/Base/Log.h"
#include "td/data/TDXml.h"

TDLink::TDLink(const tinyxml2::XMLElement* e) {
    anchorX = readFloat(e, "anchor_x");
    anchorY = readFloat(e, "anchor_y");
    sid = readInt(e, "sid");
    eid = readInt(e, "eid");
    QV_LOG(u"link loaded!\n");
}
