// Mesh libraries from arbitrary bytes: a library that reads has every mesh's indices naming its own
// vertices, which all lie inside the library's arrays.
#include "Core/Base/MemoryStream.h"
#include "Core/Gui/MeshLibrary.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    base::MemoryStream stream(data, static_cast<base::u32>(size));
    lightwave::MeshLibrary library;
    if (library.Read(stream) != QV_OK) {
        return 0;
    }
    volatile float sum = 0.f;
    for (const lightwave::Mesh& mesh : library.GetMeshes()) {
        for (uint32_t i = 0; i < mesh.indexCount; ++i) {
            const int32_t index = mesh.indices[i];
            if (index < 0 || static_cast<uint32_t>(index) >= mesh.vertexCount) {
                __builtin_trap();
            }
            // Read through the pointers, so that the sanitizer sees any vertex outside the arrays.
            sum = sum + mesh.vertices[index].x;
        }
        if (library.FindMesh(mesh.name) == nullptr) {
            __builtin_trap();
        }
    }
    return 0;
}
