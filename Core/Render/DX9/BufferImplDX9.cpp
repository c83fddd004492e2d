/*
 * Carries out the lock and device-reset steps of a buffer over a device buffer that may be absent.
 * A reset calls ReleaseDeviceObjects before it and Restore after it; the contents are not brought
 * back.
 */
#include "Core/Render/DX9/BufferImplDX9.h"

#include "Core/Render/DX9/RenderDX9.h"

namespace render {

BufferImplDX9::BufferImplDX9(RenderDX9& render, uint32_t stride, uint32_t capacity, const VertexFormat* format,
                             bool dynamic)
    : Buffer(&render, stride, capacity, format), mRender(render), mDynamic(dynamic) {}

QVResultEnum BufferImplDX9::Create() {
    if (mDeviceBuffer || mRender.GetDevice() == nullptr) {
        return QV_FAIL;
    }
    mDeviceBuffer = CreateDeviceBuffer();
    return mDeviceBuffer ? QV_OK : QV_FAIL;
}

QVResultEnum BufferImplDX9::Lock() {
    if (!mDeviceBuffer || IsLocked()) {
        return QV_FAIL;
    }
    void* data = mDeviceBuffer->Lock();
    if (data == nullptr) {
        return QV_FAIL;
    }
    SetLocked(data);
    return QV_OK;
}

QVResultEnum BufferImplDX9::Unlock() {
    if (!IsLocked()) {
        return QV_FAIL;
    }
    // The lock state is dropped first, so the buffer counts as unlocked even when the device call
    // fails.
    SetUnlocked();
    return mDeviceBuffer && mDeviceBuffer->Unlock() ? QV_OK : QV_FAIL;
}

QVResultEnum BufferImplDX9::Restore() {
    // Create fails if a device buffer exists, so one that was not released has to return early.
    if (!mDynamic || mDeviceBuffer) {
        return QV_OK;
    }
    return Create();
}

QVResultEnum BufferImplDX9::ReleaseDeviceObjects() {
    if (!mDynamic) {
        return QV_OK;
    }
    // The data pointer leads into the device buffer's memory, so it is cleared before that buffer
    // goes.
    SetUnlocked();
    mDeviceBuffer.reset();
    return QV_OK;
}

QVResultEnum BufferImplDX9::CheckLocked() const {
    return mDeviceBuffer && IsLocked() ? QV_OK : QV_FAIL;
}

}  // namespace render
