#pragma once

#include "Core/Base/Stream.h"
#include "Core/Gui/AnimLayerData.h"
#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourcePtr.h"

#include <map>
#include <memory>
#include <vector>

namespace render {
class Render;
}

namespace animation {

// A key-frame animation: a time span and its animated layers, with the mesh libraries they name.
class AnimData : public resource::Resource {
public:
    // Loads the mesh libraries' textures; set before loading.
    void SetRender(render::Render* render) { mRender = render; }

    // Scene name, times and layer records. Counts and lengths are checked against the bytes left before
    // anything is allocated; QV_FAIL on any short or inconsistent field, keeping nothing.
    QVResultEnum Read(base::Stream& stream);

    const std::string& GetSceneName() const { return mSceneName; }
    float GetStart() const { return mStart; }
    float GetEnd() const { return mEnd; }
    size_t GetLayerCount() const { return mLayers.size(); }
    const AnimLayerData& GetLayer(size_t index) const { return *mLayers[index]; }

protected:
    QVResultEnum DoLoad() override;
    QVResultEnum DoUnLoad() override;

private:
    // The mesh each layer names, from the libraries beside the animation file.
    QVResultEnum ResolveMeshes();

    render::Render* mRender = nullptr;
    std::string mSceneName;
    float mStart = 0.f;
    float mEnd = 0.f;
    std::vector<std::unique_ptr<AnimLayerData>> mLayers;
    std::map<std::string, resource::ResourcePtr> mLibraries;
};

}  // namespace animation
