/*
 * Reads XML attributes with a fallback in place of errors, so that callers need not check for a
 * null element, a missing attribute or malformed text.
 */
#include "td/data/TDXml.h"

#include <cmath>
#include <cstdint>

int readInt(const tinyxml2::XMLElement* e, const char* name, int fallback) {
    int value = fallback;
    if (e == nullptr || e->QueryIntAttribute(name, &value) != tinyxml2::XML_SUCCESS) {
        return fallback;
    }
    return value;
}

float readFloat(const tinyxml2::XMLElement* e, const char* name, float fallback) {
    float value = fallback;
    if (e == nullptr || e->QueryFloatAttribute(name, &value) != tinyxml2::XML_SUCCESS || !std::isfinite(value)) {
        return fallback;
    }
    return value;
}

bool readFlag(const tinyxml2::XMLElement* e, const char* name) {
    bool value = false;
    return e != nullptr && e->QueryBoolAttribute(name, &value) == tinyxml2::XML_SUCCESS && value;
}

std::string readText(const tinyxml2::XMLElement* e, const char* name) {
    const char* text = e != nullptr ? e->Attribute(name) : nullptr;
    return text != nullptr ? std::string(text) : std::string();
}

int truncToInt(float value) {
    // The negated comparisons are also true for NaN, which therefore ends here and gives 0. The
    // upper bound is 2147483648 because a float cannot hold INT32_MAX exactly; casting anything
    // outside the range would be undefined.
    if (!(value > -2147483648.0f)) {
        return std::isnan(value) ? 0 : INT32_MIN;
    }
    if (!(value < 2147483648.0f)) {
        return INT32_MAX;
    }
    return static_cast<int>(value);
}
