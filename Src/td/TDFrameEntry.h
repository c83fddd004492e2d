#pragma once

#include "Core/Base/WideString.h"

// One positioned frame of a layered document: the layer's name (its full path in the document) and its
// rectangle in design pixels, top-left origin. The frame's picture is the drawing's business.
struct TDFrameEntry {
    base::WString name;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int layerIndex = 0;
    float depthKey = 0.0f;
    bool visible = true;

    float centerX() const { return x + width / 2.0f; }
    float centerY() const { return y + height / 2.0f; }
};
