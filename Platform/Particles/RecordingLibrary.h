#pragma once

#include "Platform/Particles/Library.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace particles {

// A library for tests: it plays the file, folders, lists and update results it is given and writes down
// every call that concerns an emitter ("SetLoopMode 2 1": name, handle, arguments). Loaded and duplicated
// emitters get the handles 1, 2, 3, ... in order.
class RecordingLibrary final : public Library {
public:
    struct Entry {
        std::string name;
        std::vector<Entry> children;  // a folder's entries
        bool isFolder = false;
    };
    struct List {
        int32_t textureIndex = 0;
        bool intense = false;
        std::vector<ParticleVertexes> particles;
    };

    // What the next opened file holds; opening fails while openFails is set.
    bool openFails = false;
    std::string fileName;
    std::vector<Entry> top;
    std::vector<AtlasRecord> atlases;
    // Emitter answers.
    bool inInterval = true;
    bool hasInterval1 = false;
    float updateTime = 20.f;
    std::deque<bool> updateResults;  // taken one per Update; true once used up
    std::vector<List> lists;         // every emitter shows these

    const std::vector<std::string>& Calls() const { return mCalls; }
    void ClearCalls() { mCalls.clear(); }
    // Handles loaded or duplicated and not unloaded.
    size_t LiveEmitters() const { return mEmitters.size(); }

    FileHandle OpenFileInMemory(std::span<const uint8_t> bytes) override;
    void CloseFile(FileHandle) override {}
    std::string GetLastError() const override { return openFails ? "scripted failure" : ""; }
    bool SetCurrentFolder(FileHandle file, const std::string& name) override;
    bool FindFirst(FileHandle file, FindRecord& record) override;
    bool FindNext(FileHandle file, FindRecord& record) override;
    EmitterHandle LoadEmitter(FileHandle file, const std::string& name) override;
    std::string GetFileName(FileHandle) override { return fileName; }
    bool HasTextures(FileHandle) override { return !atlases.empty(); }
    int GetStaticAtlasCount(FileHandle) override { return static_cast<int>(atlases.size()); }
    bool GetStaticAtlas(FileHandle file, int index, AtlasRecord& out) override;

    EmitterHandle DuplicateEmitter(EmitterHandle emitter) override;
    void UnloadEmitter(EmitterHandle emitter) override;
    void SetInterpolationMode(EmitterHandle emitter, bool on) override;
    bool IsInterpolationMode(EmitterHandle emitter) override;
    void SetLoopMode(EmitterHandle emitter, int mode) override;
    void Restart(EmitterHandle emitter) override;
    bool IsInterval1(EmitterHandle) override { return hasInterval1; }
    void EmitterToInterval1(EmitterHandle emitter, float speed) override;
    bool InInterval(EmitterHandle) override { return inInterval; }
    void Stop(EmitterHandle emitter) override;
    bool IsInterrupt(EmitterHandle emitter) override;
    void SetInterrupt(EmitterHandle emitter, bool on) override;
    void SetEmitterPositionMode(EmitterHandle emitter, int mode) override;
    void SetEmitterPosition(EmitterHandle emitter, float x, float y) override;
    void GetEmitterPosition(EmitterHandle emitter, float& x, float& y) override;
    void SetEmitterDirection(EmitterHandle emitter, const float* degrees) override;
    float GetUpdateTime(EmitterHandle) override { return updateTime; }
    bool Update(EmitterHandle emitter, float milliseconds) override;
    void CreateFirstRenderedParticlesList(EmitterHandle emitter, RenderedList& list) override;
    void CreateNextRenderedParticlesList(RenderedList& list) override;
    bool GetNextParticleVertexes(RenderedList& list, ParticleVertexes& out) override;

private:
    struct State {
        bool interpolation = false;
        bool interrupt = false;
        float x = 0.f;
        float y = 0.f;
    };

    void Record(const std::string& name, EmitterHandle emitter, const std::string& arguments = {});
    EmitterHandle NewHandle();
    const std::vector<Entry>& Current() const { return *mFolders[mPath.back()]; }
    void FillList(EmitterHandle emitter, uint32_t index, RenderedList& list) const;

    std::vector<std::string> mCalls;
    std::map<EmitterHandle, State> mEmitters;
    EmitterHandle mLastHandle = 0;
    // Folders met so far, by the number a find record keeps; the current path from the top.
    std::vector<const std::vector<Entry>*> mFolders;
    std::vector<uint32_t> mPath;
};

}  // namespace particles
