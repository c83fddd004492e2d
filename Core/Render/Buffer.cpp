/*
 * Ties a buffer to its renderer's registry for its lifetime and holds the lock state. Locking and
 * unlocking both zero the used count, so allocation restarts at the beginning of newly locked
 * memory.
 */
#include "Core/Render/Buffer.h"

#include "Core/Render/Render.h"

namespace render {

Buffer::Buffer(Render* owner, uint32_t stride, uint32_t capacity, const VertexFormat* format)
    : mOwner(owner), mStride(stride), mCapacity(capacity), mFormat(format) {
    if (mOwner != nullptr) {
        mOwner->RegisterBuffer(this);
    }
}

Buffer::~Buffer() {
    if (mOwner != nullptr) {
        mOwner->UnregisterBuffer(this);
    }
}

void Buffer::SetLocked(void* data) {
    mLocked = true;
    mData = static_cast<uint8_t*>(data);
    mUsed = 0;
}

void Buffer::SetUnlocked() {
    mLocked = false;
    mData = nullptr;
    mUsed = 0;
}

}  // namespace render
