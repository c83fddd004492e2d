#pragma once

#include "Core/Base/Stream.h"
#include "Core/Base/WideString.h"
#include "Core/Math/BoundingBox.h"
#include "Core/Render/Image.h"
#include "Core/Render/Vertices.h"
#include "Core/Resource/Resource.h"

#include <map>
#include <string>
#include <vector>

namespace render {
class Render;
}

namespace lightwave {

// A mesh of a library: its share of the library's indices (local to its own vertices) and vertices.
struct Mesh {
    std::string name;
    base::WString imageName;
    uint32_t indexCount = 0;
    const int32_t* indices = nullptr;
    uint32_t vertexCount = 0;
    const render::SVertex2D* vertices = nullptr;
    math::BoundingBox box;
    const render::Image* image = nullptr;
};

// Textured meshes stored together in one ".lib" file, their textures under "images/" beside it.
class MeshLibrary : public resource::Resource {
public:
    static constexpr uint32_t kTrailers[] = {2011, 2012};

    // Used to load the textures; set before loading.
    void SetRender(render::Render* render) { mRender = render; }

    // Indices, vertices, mesh records and trailer. Every count, range and index is checked against what the
    // stream holds and against the totals before use: QV_FAIL for anything out of place, keeping nothing.
    QVResultEnum Read(base::Stream& stream);
    // Each distinct image through the renderer, then every mesh gets its own.
    QVResultEnum LoadImages();
    // The first mesh of that exact name, or null.
    const Mesh* FindMesh(const std::string& name) const;

    const std::vector<Mesh>& GetMeshes() const { return mMeshes; }

protected:
    QVResultEnum DoLoad() override;
    QVResultEnum DoUnLoad() override;

private:
    render::Render* mRender = nullptr;
    std::vector<int32_t> mIndices;
    std::vector<render::SVertex2D> mVertices;
    std::vector<Mesh> mMeshes;
    std::map<base::WString, render::Image> mImages;
};

}  // namespace lightwave
