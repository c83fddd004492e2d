#pragma once

namespace tinyxml2 {
class XMLElement;
}

// An edge of the level graph: a quadratic curve from point sid (t = 0) to point eid (t = 1) through the
// control point (anchorX, anchorY). Route finding treats it as undirected.
struct TDLink {
    explicit TDLink(const tinyxml2::XMLElement* element);
    TDLink(int startId, int endId, float ax, float ay) : sid(startId), eid(endId), anchorX(ax), anchorY(ay) {}

    int sid = 0;
    int eid = 0;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
};
