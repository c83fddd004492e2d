#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace particles {

// An opened effect file; valid handles are above 0.
using FileHandle = int32_t;
// A loaded emitter; 0 is none.
using EmitterHandle = uint32_t;

// Loop modes of an emitter.
enum : int {
    LOOP_ONCE = 0,    // plays its interval once, then ends when its last particle has gone
    LOOP_REPEAT = 1,  // wraps back to the start of its interval for ever; ends only when interrupted
    LOOP_REPLAY = 2,  // as LOOP_REPEAT, but every pass replays the same random sequence, so passes look alike
};

// Position modes of an emitter.
enum : int {
    POSITION_MOVES_EFFECT = 0,  // moving the emitter carries its live particles along
    POSITION_MOVES_SOURCE = 1,  // only the birth point moves; live particles stay where they are (trails)
};

// One entry of a folder walk. The walk's place is kept here, so walks may nest.
struct FindRecord {
    std::string name;
    bool isFolder = false;
    uint32_t folder = 0;    // the folder being walked
    uint32_t position = 0;  // the next entry to report
};

struct AtlasRecord {
    std::string fileName;  // the texture, relative to the effect file's folder
    int32_t width = 0;
    int32_t height = 0;
};

// One list of particles drawn with one atlas texture and one blend. The cursor fields belong to the library.
struct RenderedList {
    uint32_t particleCount = 0;  // 0: there are no more lists
    int32_t textureIndex = 0;    // into the file's static atlases
    bool intense = false;        // drawn with additive blending
    EmitterHandle emitter = 0;
    uint32_t list = 0;
    uint32_t particle = 0;
};

// One particle's quad: corners in drawing order (each x, y, u, v) and its colour as ARGB.
struct ParticleVertexes {
    float x[4] = {};
    float y[4] = {};
    float u[4] = {};
    float v[4] = {};
    uint32_t color = 0;
};

// A particle effect library: effect files opened from memory, walked by folder, whose emitters are loaded,
// duplicated, moved, stepped and read back as lists of textured quads. Times are milliseconds, angles degrees
// (0 points down the screen, 90 to the right). Main thread only.
class Library {
public:
    virtual ~Library() = default;

    // The bytes are not kept: emitters loaded from the file outlive the buffer. 0 when the file is unreadable.
    virtual FileHandle OpenFileInMemory(std::span<const uint8_t> bytes) = 0;
    virtual void CloseFile(FileHandle file) = 0;
    // Why the last file did not open.
    virtual std::string GetLastError() const = 0;
    // "" is the top folder, ".." goes back one; false for a folder that does not exist.
    virtual bool SetCurrentFolder(FileHandle file, const std::string& name) = 0;
    // Entries (folders and emitters) of the current folder in file order; false at the end.
    virtual bool FindFirst(FileHandle file, FindRecord& record) = 0;
    virtual bool FindNext(FileHandle file, FindRecord& record) = 0;
    // An emitter of the current folder, or 0.
    virtual EmitterHandle LoadEmitter(FileHandle file, const std::string& name) = 0;
    virtual std::string GetFileName(FileHandle file) = 0;
    virtual bool HasTextures(FileHandle file) = 0;
    virtual int GetStaticAtlasCount(FileHandle file) = 0;
    virtual bool GetStaticAtlas(FileHandle file, int index, AtlasRecord& out) = 0;

    // An independent copy: its own timeline, particles, position, modes and random sequence.
    virtual EmitterHandle DuplicateEmitter(EmitterHandle emitter) = 0;
    virtual void UnloadEmitter(EmitterHandle emitter) = 0;

    // On, Update takes whatever step it is given; off, callers pass GetUpdateTime.
    virtual void SetInterpolationMode(EmitterHandle emitter, bool on) = 0;
    virtual bool IsInterpolationMode(EmitterHandle emitter) = 0;
    virtual void SetLoopMode(EmitterHandle emitter, int mode) = 0;
    // Back to time 0 with no particles.
    virtual void Restart(EmitterHandle emitter) = 0;
    // Whether the working interval starts later than time 0.
    virtual bool IsInterval1(EmitterHandle emitter) = 0;
    // Restarts and runs forward to the start of the working interval (a restart when it starts at 0).
    virtual void EmitterToInterval1(EmitterHandle emitter, float speed) = 0;
    // Inside the working interval and not ended: only then is anything drawn.
    virtual bool InInterval(EmitterHandle emitter) = 0;
    // Ends the emitter and clears its particles.
    virtual void Stop(EmitterHandle emitter) = 0;
    // While set, no particle is born.
    virtual bool IsInterrupt(EmitterHandle emitter) = 0;
    virtual void SetInterrupt(EmitterHandle emitter, bool on) = 0;
    virtual void SetEmitterPositionMode(EmitterHandle emitter, int mode) = 0;
    virtual void SetEmitterPosition(EmitterHandle emitter, float x, float y) = 0;
    virtual void GetEmitterPosition(EmitterHandle emitter, float& x, float& y) = 0;
    virtual void SetEmitterDirection(EmitterHandle emitter, const float* degrees) = 0;
    // The emitter's own step.
    virtual float GetUpdateTime(EmitterHandle emitter) = 0;
    // True while the emitter works, false once it has ended.
    virtual bool Update(EmitterHandle emitter, float milliseconds) = 0;

    // The lists of the emitter's live particles; a count of 0 ends them.
    virtual void CreateFirstRenderedParticlesList(EmitterHandle emitter, RenderedList& list) = 0;
    virtual void CreateNextRenderedParticlesList(RenderedList& list) = 0;
    // The next particle of the list; false past its last.
    virtual bool GetNextParticleVertexes(RenderedList& list, ParticleVertexes& out) = 0;
};

}  // namespace particles
