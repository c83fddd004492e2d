#include "Core/Render/Buffer.h"

#include "Core/Render/Render.h"

#include <algorithm>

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

QVResultEnum Buffer::Allocate(uint32_t n, void*& out, uint32_t& granted) {
    out = nullptr;
    granted = 0;
    if (CheckLocked() != QV_OK) {
        return QV_FAIL;
    }
    if (mUsed >= mCapacity) {
        return QV_OK;
    }
    out = mData + size_t{mUsed} * mStride;
    granted = std::min(n, mCapacity - mUsed);
    mUsed += granted;
    return QV_OK;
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
