#pragma once

#include "Core/Base/WideString.h"
#include "Core/Math/RectF.h"

namespace base {

// The description of one layer of a layered document. Copying copies every field.
class ImageInfo {
public:
    virtual ~ImageInfo() = default;

    WString mName;  // the full name as stored, group path and markers included
    int mOpacity = 255;
    int mIndex = 0;  // the layer's index in its document
    bool mHasImage = true;  // false for placement-only ("|box", "|center") layers
    bool mFromPsd = false;  // the pixels come decoded from a PSD document
    bool mInAtlas = false;
    WString mAtlasPath;  // full path of the atlas image when in one
    math::RectF mTexRect{0.f, 0.f, 1.f, 1.f};  // u, v, du, dv of the image within its texture
    float mScale = 1.f;  // the layout scale mRect was multiplied by
    math::RectF mRect;   // x, y, w, h in design coordinates
};

}  // namespace base
