/*
 * Nulls each slot holding the given address, which is only compared, never dereferenced, so a
 * destructor may pass itself.
 */
#include "Platform/Gpu/Bindings.h"

namespace gpu {

namespace {

template <typename T>
void Clear(T*& slot, const void* object) {
    if (static_cast<const void*>(slot) == object) {
        slot = nullptr;
    }
}

}  // namespace

void Bindings::Forget(const void* object) {
    Clear(renderTarget, object);
    Clear(program, object);
    Clear(vertexBuffer, object);
    Clear(indexBuffer, object);
}

}  // namespace gpu
