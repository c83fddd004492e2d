/*
 * Turns the text of a layer list into image descriptions. ReadLayersXml parses the text, walks the
 * Layer elements in document order and checks each name it reaches, then ReadLayer converts the
 * attributes, scales the rectangle and fills in the atlas data if there is any. A layer refused
 * for its name or its atlas is logged and skipped, and the rest are still read.
 */
#include "Core/File/LayersXml.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace file {
namespace {

// Leading blanks and a "+" are allowed and trailing text is ignored, as the usual C conversions do; a value
// without digits or out of range reads as 0.
template <class T>
T ReadNumber(const tinyxml2::XMLElement& layer, const char* name) {
    const char* text = layer.Attribute(name);
    if (text == nullptr) {
        return 0;
    }
    const char* end = text + std::strlen(text);
    // std::from_chars accepts neither leading blanks nor a "+", so both are stepped over by hand.
    // " +12px" thus reads as 12, and "12.7" read as an int gives 12.
    while (text < end && (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')) {
        ++text;
    }
    if (text < end && *text == '+') {
        ++text;
    }
    T value = 0;
    const auto result = std::from_chars(text, end, value);
    if (result.ec != std::errc()) {
        return 0;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also accepts words such as "inf" and "nan" for floating-point types; they
        // become 0 here so that they cannot spread into the texture rectangle.
        if (!std::isfinite(value)) {
            return 0;
        }
    }
    return value;
}

// A name joined to the folder's path must stay inside it: no absolute name and no ".." step.
bool StaysInFolder(const base::WString& name) {
    if (!name.empty() && (name[0] == u'/' || name[0] == u'\\')) {
        return false;
    }
    std::size_t start = 0;
    // Each pass takes the piece up to the next slash of either kind. "a/../b" fails at its second
    // piece, while "a..b" is a single piece and passes. The last piece sets start to size + 1,
    // which ends the loop; an empty name is one empty piece and is accepted.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(u"/\\", start);
        if (end == base::WString::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, u"..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The element must have a name, which the loop in ReadLayersXml ensures. Null means that the layer
// was refused because of its atlas.
std::unique_ptr<base::ImageInfo> ReadLayer(const tinyxml2::XMLElement& element, const base::WString& atlasFolder,
                                           float layoutScale) {
    auto layer = std::make_unique<base::ImageInfo>();
    layer->mName = base::ToWideString(element.Attribute("name"));
    const int x = ReadNumber<int>(element, "x");
    const int y = ReadNumber<int>(element, "y");
    const int width = std::max(0, ReadNumber<int>(element, "width"));
    const int height = std::max(0, ReadNumber<int>(element, "height"));
    layer->mOpacity = std::clamp(ReadNumber<int>(element, "opacity"), 0, 255);
    layer->mIndex = ReadNumber<int>(element, "ind");
    layer->mScale = layoutScale;
    // The numbers in the file are unscaled: x = 10 and width = 100 at a scale of 0.5 become 5 and
    // 50.
    layer->mRect = {x * layoutScale, y * layoutScale, width * layoutScale, height * layoutScale};
    if (const char* atlas = element.Attribute("atlas")) {
        const base::WString atlasName = base::ToWideString(atlas);
        if (!StaysInFolder(atlasName)) {
            QV_LOG(u"Layer '%s' refused: its atlas '%s' lies outside the folder '%s'.\n", layer->mName, atlasName,
                   atlasFolder);
            return nullptr;
        }
        // The file's texture coordinates have v growing upwards.
        const double tu1 = ReadNumber<double>(element, "tu1");
        const double tv1 = ReadNumber<double>(element, "tv1");
        const double tu2 = ReadNumber<double>(element, "tu2");
        const double tv2 = ReadNumber<double>(element, "tv2");
        layer->mInAtlas = true;
        layer->mAtlasPath = atlasFolder + atlasName;
        // The top edge is the larger v turned over. For tu1 = 0.25, tu2 = 0.75, tv1 = 0.5 and tv2
        // = 0.875 the result is x 0.25, y 0.125, width 0.5 and height 0.375. The differences are
        // taken in double and narrowed last, so that rounding to float happens once.
        layer->mTexRect = {static_cast<float>(tu1), static_cast<float>(1.0 - tv2), static_cast<float>(tu2 - tu1),
                           static_cast<float>(tv2 - tv1)};
    }
    return layer;
}

}  // namespace

std::vector<std::unique_ptr<base::ImageInfo>> ReadLayersXml(const std::string& text, const base::WString& atlasFolder,
                                                            float layoutScale) {
    std::vector<std::unique_ptr<base::ImageInfo>> layers;
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        return layers;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("Layers");
    if (root == nullptr) {
        return layers;
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("Layer");
         element != nullptr && element->Attribute("name") != nullptr; element = element->NextSiblingElement("Layer")) {
        const base::WString name = base::ToWideString(element->Attribute("name"));
        // This check comes before ReadLayer so that a refused name costs just this layer; an
        // element without a name ends the whole loop instead.
        if (!StaysInFolder(name)) {
            QV_LOG(u"Layer '%s' refused: it lies outside the folder '%s'.\n", name, atlasFolder);
            continue;
        }
        if (auto layer = ReadLayer(*element, atlasFolder, layoutScale)) {
            layers.push_back(std::move(layer));
        }
    }
    return layers;
}

}  // namespace file
