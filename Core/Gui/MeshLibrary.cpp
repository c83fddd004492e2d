/*
 * Loads textured meshes that share one index array and one vertex array. Read checks the stored
 * records, turns their indices into mesh-local ones and points each mesh at its part of the
 * arrays; LoadImages then loads each distinct image once and links it to its meshes. Read has to
 * come first because it fills the image map that LoadImages walks. The meshes hold pointers into
 * the arrays and the map, so these must not change while a mesh is in use, and a failed load
 * empties them all.
 */
#include "Core/Gui/MeshLibrary.h"

#include "Core/Base/Log.h"
#include "Core/Base/Path.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ReadResourceFile.h"

#include <algorithm>

namespace lightwave {

namespace {

// The size in the stream, five 4-byte floats, and not that of SVertex2D, which also holds w and
// two colours.
constexpr uint32_t kVertexBytes = 20;
// Two empty strings and four numbers: the least a mesh record takes.
constexpr uint32_t kMinMeshRecordBytes = 24;

// A mesh's ranges as stored, counted in elements of the shared arrays; kept apart from Mesh
// because they are needed only until its pointers are set.
struct StoredMesh {
    base::u32 vertexBase;
    base::u32 vertexCount;
    base::u32 indexStart;
    base::u32 indexCount;
};

// Goes through unsigned char so that bytes above 0x7F are not sign-extended: 0xE9 becomes 0x00E9,
// where a signed char would give 0xFFE9.
base::WString WidenBytes(const std::string& bytes) {
    base::WString wide(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), wide.begin(),
                   [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return wide;
}

// Multiplies in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32 bits and seem to
// fit. Callers test this before they size a vector, so a damaged count fails instead of asking for
// a huge allocation.
bool FitsIn(uint64_t count, uint32_t bytesEach, base::Stream& stream) {
    return count * bytesEach <= base::GetRemaining(stream);
}

QVResultEnum ReadIndices(base::Stream& stream, std::vector<int32_t>& out) {
    base::u32 count;
    if (base::ReadUInt32(stream, count) != QV_OK || !FitsIn(count, 4, stream)) {
        return QV_FAIL;
    }
    out.resize(count);
    for (int32_t& index : out) {
        if (stream.ReadInt32(index) != QV_OK) {
            return QV_FAIL;
        }
    }
    return QV_OK;
}

QVResultEnum ReadVertices(base::Stream& stream, std::vector<render::SVertex2D>& out) {
    base::u32 count;
    if (base::ReadUInt32(stream, count) != QV_OK || !FitsIn(count, kVertexBytes, stream)) {
        return QV_FAIL;
    }
    out.resize(count);
    for (render::SVertex2D& vertex : out) {
        float v;
        if (base::ReadFloat32(stream, vertex.x) != QV_OK || base::ReadFloat32(stream, vertex.y) != QV_OK ||
            base::ReadFloat32(stream, vertex.z) != QV_OK || base::ReadFloat32(stream, vertex.tu) != QV_OK ||
            base::ReadFloat32(stream, v) != QV_OK) {
            return QV_FAIL;
        }
        // w and the two colours are not in the stream, so each vertex gets the same constants.
        vertex.w = 1.f;
        vertex.diff = 0xFFFFFFFFu;
        vertex.spec = 0xFFFFFFFFu;
        // The stored v runs the other way: 0.25 becomes 0.75.
        vertex.tv = 1.f - v;
    }
    return QV_OK;
}

// The mesh's ranges lie inside the totals and each of its stored indices names one of its own vertices
// (stored as vertex base + 1 + local index).
bool IsConsistent(const StoredMesh& mesh, const std::vector<int32_t>& indices, size_t vertexTotal) {
    // Both sums are widened to 64 bits, since a start of 0xFFFFFFFF with a count of 2 would
    // otherwise wrap to 1 and pass.
    if (uint64_t{mesh.indexStart} + mesh.indexCount > indices.size() ||
        uint64_t{mesh.vertexBase} + mesh.vertexCount > vertexTotal) {
        return false;
    }
    const auto begin = indices.begin() + mesh.indexStart;
    return std::all_of(begin, begin + mesh.indexCount, [&](int32_t stored) {
        // With a vertex base of 10 and 4 vertices the accepted values are 11 to 14. Zero and
        // negative values fail the first comparison, so the later subtraction of 1 cannot leave
        // the array.
        return int64_t{stored} > mesh.vertexBase && int64_t{stored} <= int64_t{mesh.vertexBase} + mesh.vertexCount;
    });
}

}  // namespace

// Works on locals until the trailer has matched, so a failed read leaves the members as they were.
QVResultEnum MeshLibrary::Read(base::Stream& stream) {
    std::vector<int32_t> indices;
    std::vector<render::SVertex2D> vertices;
    base::u32 meshCount;
    // The indices and vertices have to be read before the records, because each record is checked
    // against both.
    if (ReadIndices(stream, indices) != QV_OK || ReadVertices(stream, vertices) != QV_OK ||
        base::ReadUInt32(stream, meshCount) != QV_OK || !FitsIn(meshCount, kMinMeshRecordBytes, stream)) {
        return QV_FAIL;
    }
    std::vector<Mesh> meshes(meshCount);
    std::vector<StoredMesh> stored(meshCount);
    for (base::u32 i = 0; i < meshCount; ++i) {
        std::string image;
        StoredMesh& record = stored[i];
        if (base::ReadString(stream, meshes[i].name) != QV_OK || base::ReadString(stream, image) != QV_OK ||
            base::ReadUInt32(stream, record.vertexBase) != QV_OK ||
            base::ReadUInt32(stream, record.vertexCount) != QV_OK ||
            base::ReadUInt32(stream, record.indexStart) != QV_OK ||
            base::ReadUInt32(stream, record.indexCount) != QV_OK || !IsConsistent(record, indices, vertices.size())) {
            return QV_FAIL;
        }
        meshes[i].imageName = WidenBytes(image);
    }
    base::u32 trailer;
    if (base::ReadUInt32(stream, trailer) != QV_OK ||
        std::find(std::begin(kTrailers), std::end(kTrailers), trailer) == std::end(kTrailers)) {
        return QV_FAIL;
    }

    // Meshes may share index ranges, so every mesh rebases from the stored values, not from another's result.
    mIndices = indices;
    // The vertices reach their final storage before any mesh takes a pointer to them.
    mVertices = std::move(vertices);
    mImages.clear();
    for (base::u32 i = 0; i < meshCount; ++i) {
        const StoredMesh& record = stored[i];
        Mesh& mesh = meshes[i];
        for (base::u32 k = record.indexStart; k < record.indexStart + record.indexCount; ++k) {
            // Stored indices count from 1 across the whole library. With a vertex base of 10, a
            // stored 13 is vertex 12 of the library and becomes local index 2, which leads back to
            // vertex 12 from the mesh's own start at 10.
            const render::SVertex2D& vertex = mVertices[static_cast<size_t>(indices[k]) - 1];
            // The box grows only by vertices that an index names; an unused vertex in the mesh's
            // range does not widen it.
            mesh.box.AddPoint({vertex.x, vertex.y, vertex.z});
            mIndices[k] = indices[k] - static_cast<int32_t>(record.vertexBase) - 1;
        }
        mesh.indexCount = record.indexCount;
        mesh.indices = mIndices.data() + record.indexStart;
        mesh.vertexCount = record.vertexCount;
        mesh.vertices = mVertices.data() + record.vertexBase;
        // An image name already in the map is left alone, so meshes with the same image share one
        // entry and it is loaded once.
        mImages.emplace(mesh.imageName, render::Image());
    }
    mMeshes = std::move(meshes);
    return QV_OK;
}

QVResultEnum MeshLibrary::LoadImages() {
    const base::LogStyle error = base::MakeLogStyle(u"error");
    const base::WString folder = base::GetDirectoryWithoutDrive(GetName()) + u"images/";
    for (auto& [name, image] : mImages) {
        // Tested inside the loop, so a library without images loads even when no renderer was set.
        if (mRender == nullptr) {
            QV_LOG(u"Mesh library '%s': no renderer for its images\n", error, GetName());
            return QV_FAIL;
        }
        const base::WString path = folder + base::ToForwardSlashes(name);
        if (QVResultEnum result = mRender->LoadTexture(path, nullptr, image, nullptr); result != QV_OK) {
            QV_LOG(u"Mesh library '%s': image '%s' not loaded\n", error, GetName(), path);
            return result;
        }
    }
    for (Mesh& mesh : mMeshes) {
        const auto found = mImages.find(mesh.imageName);
        if (found == mImages.end() || found->second.IsEmpty()) {
            return QV_FAIL;
        }
        // A std::map does not move its elements, so this pointer holds until the entry is erased
        // or the map is cleared.
        mesh.image = &found->second;
    }
    return QV_OK;
}

// Searches in file order. The result points into mMeshes and lasts only until the next successful
// Read or an unload.
const Mesh* MeshLibrary::FindMesh(const std::string& name) const {
    const auto found =
        std::find_if(mMeshes.begin(), mMeshes.end(), [&](const Mesh& mesh) { return mesh.name == name; });
    return found != mMeshes.end() ? &*found : nullptr;
}

QVResultEnum MeshLibrary::DoLoad() {
    QVResultEnum result =
        resource::ReadResourceFile(*this, u"Mesh library", [this](base::Stream& s) { return Read(s); });
    if (result == QV_OK) {
        result = LoadImages();
    }
    // Images may fail after the meshes are already in place, so everything is dropped here; the
    // caller still gets the result of the step that failed.
    if (result != QV_OK) {
        DoUnLoad();
    }
    return result;
}

// The renderer is kept, so the library can be loaded again without setting it anew.
QVResultEnum MeshLibrary::DoUnLoad() {
    mMeshes.clear();
    mIndices.clear();
    mVertices.clear();
    mImages.clear();
    return QV_OK;
}

}  // namespace lightwave
