#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace particles {

// Where particles are born, around the emitter's position.
enum class Shape : uint8_t {
    Point,
    Disc,  // between an inner and an outer radius
    Box,   // a rectangle centred on the position, turned with the emitter's direction
};

// A colour at a moment of a particle's life (0 birth, 1 death); channels 0..1.
struct ColorKey {
    float at = 0.f;
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
};

struct Range {
    float min = 0.f;
    float max = 0.f;
};

// One kind of particle of an emitter: drawn as one list, with one atlas frame and one blend.
struct StreamDef {
    int32_t atlas = 0;
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;  // the frame inside the atlas
    bool intense = false;
    float from = 0.f;       // ms of the emitter's timeline when births start
    float to = 0.f;         // ... and stop
    float rate = 0.f;       // births per second between from and to
    uint32_t burst = 0;     // births at once when the timeline passes from
    uint32_t capacity = 1;  // live particles at most; births beyond it are dropped
    Range life;             // ms
    Range speed;            // pixels per second
    float angle = 0.f;      // degrees, added to the emitter's direction
    float outward = 0.f;    // pixels per second away from the emitter (negative: towards it)
    float around = 0.f;     // pixels per second round the emitter (positive: clockwise on screen)
    float spread = 360.f;   // degrees, the whole width of the cone
    float gravityX = 0.f, gravityY = 0.f;  // pixels per second squared, in screen space
    float drag = 0.f;                      // per second
    Shape shape = Shape::Point;
    Range radius;                     // Disc
    float boxWidth = 0.f, boxHeight = 0.f;  // Box
    Range size;                       // pixels at birth and at death
    float sizeJitter = 0.f;           // 0..1: each particle's size scaled by 1 +- this
    Range spin;                       // degrees per second
    bool randomRotation = false;
    float stretch = 0.f;              // seconds of travel added to the quad's length along its motion
    std::array<ColorKey, 8> colors{};
    uint32_t colorCount = 1;
};

struct EmitterDef {
    std::string name;
    float interval1 = 0.f;  // ms: the working interval starts here
    float interval2 = 1.f;  // ms: and ends here
    float updateTime = 1000.f / 60.f;
    uint32_t seed = 1;
    float longestLife = 0.f;  // ms, over all streams
    std::vector<StreamDef> streams;
};

struct FolderEntry {
    bool isFolder = false;
    uint32_t index = 0;  // into folders or emitters
};

struct Folder {
    std::string name;
    uint32_t parent = 0;
    std::vector<FolderEntry> entries;
};

struct AtlasDef {
    std::string fileName;
    int32_t width = 0;
    int32_t height = 0;
};

// The contents of an effect file. Folder 0 is the top folder.
struct EffectFile {
    std::string name;
    std::vector<AtlasDef> atlases;
    std::vector<Folder> folders;
    std::vector<std::shared_ptr<const EmitterDef>> emitters;
};

}  // namespace particles
