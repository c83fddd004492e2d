#pragma once

#include <cstdint>

namespace gpu {

class IndexBuffer;
class Program;
class Texture;
class VertexBuffer;

// What a device has bound for its next draw. Shared between a device and every object it made, so that an
// object released while bound is unbound first and the device never reaches a freed object.
struct Bindings {
    Texture* renderTarget = nullptr;  // null: the back buffer
    Program* program = nullptr;
    VertexBuffer* vertexBuffer = nullptr;
    uint32_t vertexStride = 0;
    IndexBuffer* indexBuffer = nullptr;

    void Forget(const void* object);
};

}  // namespace gpu
