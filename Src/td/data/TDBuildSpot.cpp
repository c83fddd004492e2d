/*
 * Fills a build spot from its XML element: prices, type and tower come from the named child
 * values, the position from the element's own attributes.
 */
#include "td/data/TDBuildSpot.h"

#include "td/data/TDXml.h"

TDBuildSpot::TDBuildSpot(const tinyxml2::XMLElement* e) : attributes(e) {
    costGold = truncToInt(attributes.getFloat("cost_gold"));
    costReal = truncToInt(attributes.getFloat("cost_real"));
    type = truncToInt(attributes.getFloat("type"));
    towerId = truncToInt(attributes.getFloat("tower_id"));
    x = readFloat(e, "x");
    y = readFloat(e, "y");
    // A missing price reads as 0, so a spot without prices starts open.
    open = costGold == 0 && costReal == 0;
}
