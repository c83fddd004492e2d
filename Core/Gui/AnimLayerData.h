#pragma once

#include "Core/Gui/Envelope.h"

#include <array>
#include <string>

namespace lightwave {
struct Mesh;
}

namespace animation {

class AnimData;

// One animated layer of an animation: its curves and the mesh it names.
struct AnimLayerData {
    enum Motion {
        MOTION_X,
        MOTION_Y,
        MOTION_Z,
        MOTION_HEADING,
        MOTION_PITCH,
        MOTION_BANK,
        MOTION_SCALE_X,
        MOTION_SCALE_Y,
        MOTION_SCALE_Z,
        MOTION_DISSOLVE,
        MOTION_COUNT,
    };
    enum Colour { COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE, COLOUR_TINT, COLOUR_COUNT };

    // Library or mesh names that stand for no mesh.
    static bool NamesNoMesh(const std::string& library, const std::string& mesh) {
        return library == "null" || library == "screen_res" || mesh == "null";
    }

    AnimData* owner = nullptr;
    std::string name;
    std::string library;
    std::string meshName;
    bool hasParent = false;
    uint32_t parent = 0;
    bool flagA = false;
    bool flagB = false;
    bool hasColour = false;
    std::array<Envelope, COLOUR_COUNT> colour;
    std::array<Envelope, MOTION_COUNT> motion;
    const lightwave::Mesh* mesh = nullptr;
};

}  // namespace animation
