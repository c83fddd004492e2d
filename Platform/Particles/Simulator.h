#pragma once

#include "Platform/Particles/Emitter.h"
#include "Platform/Particles/Library.h"

#include <memory>
#include <vector>

namespace particles {

// The library over our own effect files, simulated on the CPU. Every emitter it loads or duplicates takes
// its own random sequence from the simulator's seed and a running count, so a run is the same every time.
// Unloaded emitters are kept, up to a bound, and a later duplicate of the same effect is made in one of them:
// effects started per shot or hit do not allocate once the game is warm.
class Simulator final : public Library {
public:
    explicit Simulator(uint32_t seed = 1);
    ~Simulator() override;

    FileHandle OpenFileInMemory(std::span<const uint8_t> bytes) override;
    void CloseFile(FileHandle file) override;
    std::string GetLastError() const override { return mLastError; }
    bool SetCurrentFolder(FileHandle file, const std::string& name) override;
    bool FindFirst(FileHandle file, FindRecord& record) override;
    bool FindNext(FileHandle file, FindRecord& record) override;
    EmitterHandle LoadEmitter(FileHandle file, const std::string& name) override;
    std::string GetFileName(FileHandle file) override;
    bool HasTextures(FileHandle file) override;
    int GetStaticAtlasCount(FileHandle file) override;
    bool GetStaticAtlas(FileHandle file, int index, AtlasRecord& out) override;

    EmitterHandle DuplicateEmitter(EmitterHandle emitter) override;
    void UnloadEmitter(EmitterHandle emitter) override;
    void SetInterpolationMode(EmitterHandle emitter, bool on) override;
    bool IsInterpolationMode(EmitterHandle emitter) override;
    void SetLoopMode(EmitterHandle emitter, int mode) override;
    void Restart(EmitterHandle emitter) override;
    bool IsInterval1(EmitterHandle emitter) override;
    void EmitterToInterval1(EmitterHandle emitter, float speed) override;
    bool InInterval(EmitterHandle emitter) override;
    void Stop(EmitterHandle emitter) override;
    bool IsInterrupt(EmitterHandle emitter) override;
    void SetInterrupt(EmitterHandle emitter, bool on) override;
    void SetEmitterPositionMode(EmitterHandle emitter, int mode) override;
    void SetEmitterPosition(EmitterHandle emitter, float x, float y) override;
    void GetEmitterPosition(EmitterHandle emitter, float& x, float& y) override;
    void SetEmitterDirection(EmitterHandle emitter, const float* degrees) override;
    float GetUpdateTime(EmitterHandle emitter) override;
    bool Update(EmitterHandle emitter, float milliseconds) override;
    void CreateFirstRenderedParticlesList(EmitterHandle emitter, RenderedList& list) override;
    void CreateNextRenderedParticlesList(RenderedList& list) override;
    bool GetNextParticleVertexes(RenderedList& list, ParticleVertexes& out) override;

    // For tests and tools: the emitter behind a handle, or null.
    const Emitter* Find(EmitterHandle emitter) const;

private:
    struct OpenFile {
        std::unique_ptr<EffectFile> contents;
        uint32_t folder = 0;
    };

    OpenFile* FindFile(FileHandle file);
    Emitter* FindEmitter(EmitterHandle emitter);
    EmitterHandle Keep(std::unique_ptr<Emitter> emitter);
    // A copy of original made in a spare of the same effect when there is one.
    std::unique_ptr<Emitter> Copy(const Emitter& original);
    uint32_t NextSeed();
    void FillList(EmitterHandle handle, uint32_t stream, RenderedList& list);

    std::vector<std::unique_ptr<OpenFile>> mFiles;      // handle - 1; closed files leave null
    std::vector<std::unique_ptr<Emitter>> mEmitters;    // handle - 1; unloaded ones leave null
    std::vector<EmitterHandle> mFreeHandles;
    std::vector<std::unique_ptr<Emitter>> mSpares;  // unloaded, kept for Copy
    uint32_t mSeed;
    uint32_t mSeedCount = 0;
    std::string mLastError;
};

}  // namespace particles
