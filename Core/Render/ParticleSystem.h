#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleEmitter.h"
#include "Platform/Particles/Library.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace render {

class Render;
struct ParticleContext;

// The particle effects of the game: one prototype emitter per emitter name of the loaded effect files, and
// the files' atlas images. Every effect that plays is a copy of a prototype. The process-wide instance
// simulates with our own library; tests make their own over a library of their choosing. Main thread only.
class ParticleSystem : public base::Singletone<ParticleSystem> {
public:
    ParticleSystem();
    explicit ParticleSystem(std::unique_ptr<particles::Library> library);
    ~ParticleSystem() override;

    // The atlas images are textures of the resource manager.
    std::vector<base::SingletoneBase*> GetDependencies() override;

    // Prefix of the effect file names and of their atlas texture names ("td/fx/").
    void SetFolder(const std::string& folder) { mFolder = folder; }
    const std::string& GetFolder() const { return mFolder; }
    // 0 leaves each emitter's interpolation as it is, 1 turns it on, any other value off.
    void SetInterpolationSetting(int setting) { mInterpolationSetting = setting; }
    // The loop mode every prototype gets.
    void SetLoopSetting(int setting) { mLoopSetting = setting; }

    // Loads folder + name (as it stands, else with ".ptc"): its emitters become prototypes (a later one of a
    // name replaces the earlier) and its atlases are loaded through the renderer. A missing or unreadable
    // file is logged and loads nothing.
    QVResultEnum Load(const std::string& name, Render* render);
    // The same for a file already in memory.
    QVResultEnum LoadFromMemory(std::span<const uint8_t> bytes, Render* render);

    // A stopped copy of the prototype of that name, or null (logged) when there is none.
    std::unique_ptr<ParticleEmitter> CreateEmitter(const std::string& name) const;
    bool HasPrototype(const std::string& name) const { return mPrototypes.count(name) != 0; }
    size_t GetPrototypeCount() const { return mPrototypes.size(); }

    // Releases every atlas image and empties the list.
    void ReleaseAtlasImages();
    // The atlas images by texture index; an empty image stands for one that did not load.
    const std::vector<Image>& GetAtlasImages() const;

private:
    void LoadOpened(particles::FileHandle file, Render* render);
    void WalkFolder(particles::FileHandle file, const std::string& folder, size_t atlasBase, int depth);
    void AddPrototype(particles::FileHandle file, const std::string& name, size_t atlasBase);

    std::string mFolder;
    std::shared_ptr<ParticleContext> mContext;
    std::map<std::string, std::unique_ptr<ParticleEmitter>> mPrototypes;
    int mInterpolationSetting = 1;
    int mLoopSetting = 0;
};

}  // namespace render
