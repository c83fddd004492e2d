#pragma once

#include "Core/Base/ImageInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace file {

// The layers listed in the text of a "layers.xml": root Layers, one Layer element per layer, the list ending
// at the first without a name. Attributes that are absent or malformed read as 0; opacity is kept to 0-255,
// sizes to 0 or more. A layer whose name (or atlas name) would lead out of the folder is left out.
// Atlas paths get atlasFolder in front; rectangles are multiplied by layoutScale. Malformed XML lists nothing.
std::vector<std::unique_ptr<base::ImageInfo>> ReadLayersXml(const std::string& text, const base::WString& atlasFolder,
                                                            float layoutScale);

}  // namespace file
