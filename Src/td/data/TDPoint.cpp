/*
 * Reads a graph node; its attributes are kept as properties, where isSpawn and isGoal look.
 */
#include "td/data/TDPoint.h"

#include "Core/Base/Log.h"
#include "td/data/TDXml.h"

TDPoint::TDPoint(const tinyxml2::XMLElement* e) {
    x = readFloat(e, "x");
    y = readFloat(e, "y");
    id = readInt(e, "id");
    QV_LOG(u"new td point (%g, %g)#%d!\n", x, y, id);
    properties = TDAttributes(e);
}
