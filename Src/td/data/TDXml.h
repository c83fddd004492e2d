#pragma once

#include <tinyxml2.h>

#include <string>

// Reading helpers shared by every game document (levels, upgrades, the sheets' in-memory tree).

// The game's XML lists: the first child named firstName, then every element sibling after it, whatever
// its name. A null parent or no such child gives an empty list.
template <class Fn>
void forEachListed(const tinyxml2::XMLElement* parent, const char* firstName, Fn&& fn) {
    if (parent == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(firstName); e != nullptr;
         e = e->NextSiblingElement()) {
        fn(e);
    }
}

// Every element child, whatever its name.
template <class Fn>
void forEachChild(const tinyxml2::XMLElement* parent, Fn&& fn) {
    forEachListed(parent, nullptr, fn);
}

// Numeric attributes: absent or not a number reads the fallback (0 unless given). Floats that parse
// as infinity or NaN count as not a number, so data can never inject them into the simulation.
int readInt(const tinyxml2::XMLElement* e, const char* name, int fallback = 0);
float readFloat(const tinyxml2::XMLElement* e, const char* name, float fallback = 0.0f);
// True for a nonzero integer or the word "true" (in any of tinyxml2's spellings).
bool readFlag(const tinyxml2::XMLElement* e, const char* name);
// The attribute's text, empty when absent.
std::string readText(const tinyxml2::XMLElement* e, const char* name);

// Truncation toward zero that saturates at the int range instead of overflowing.
int truncToInt(float value);
