/*
 * Keeps a buffer's bytes in memory and lets one lock at a time expose them.
 */
#include "Platform/Gpu/Buffer.h"

#include "Platform/Gpu/Bindings.h"

namespace gpu {

Buffer::Buffer(std::shared_ptr<Bindings> bindings, uint32_t byteSize, Pool pool)
    : mBindings(std::move(bindings)), mBytes(byteSize), mPool(pool) {}

// Shared ownership keeps the bindings alive here even after the device is gone.
Buffer::~Buffer() {
    mBindings->Forget(this);
}

void* Buffer::Lock() {
    if (mLocked) {
        return nullptr;
    }
    mLocked = true;
    OnLock();
    return mBytes.data();
}

bool Buffer::Unlock() {
    if (!mLocked) {
        return false;
    }
    mLocked = false;
    OnUnlock();
    return true;
}

}  // namespace gpu
