#include "td/data/TDAttributes.h"

#include "Core/Base/FormatBuffer.h"
#include "td/data/TDXml.h"


TDAttributes::TDAttributes(const tinyxml2::XMLElement* element) {
    forEachChild(element, [this](const tinyxml2::XMLElement* child) { readEntry(child); });
}

void TDAttributes::readEntry(const tinyxml2::XMLElement* child) {
    const std::string name = readText(child, "name");
    const float value = readFloat(child, "value");
    mNumbers[name] = value;
    // The text is the number written back in the general style, not the attribute's own spelling.
    base::FormatBufferA text(0, 6);
    text.WriteFloat(value);
    mTexts[name] = text.GetOutput();
}

float TDAttributes::getFloat(const std::string& name) {
    return mNumbers.try_emplace(name, 0.0f).first->second;
}

std::string TDAttributes::getString(const std::string& name) {
    return mTexts.try_emplace(name).first->second;
}
