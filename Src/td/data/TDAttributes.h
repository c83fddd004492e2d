#pragma once

#include <map>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// The named values of an XML element: each child element gives one entry from its "name" and "value"
// attributes. Level points, build spots and upgrade steps carry their properties this way.
class TDAttributes {
public:
    TDAttributes() = default;
    explicit TDAttributes(const tinyxml2::XMLElement* element);

    // One entry; a later entry of the same name replaces an earlier one.
    void readEntry(const tinyxml2::XMLElement* child);

    // A missing name is recorded with 0 (numbers) or the empty text (texts) and that is returned.
    float getFloat(const std::string& name);
    std::string getString(const std::string& name);

private:
    std::map<std::string, float> mNumbers;
    std::map<std::string, std::string> mTexts;
};
