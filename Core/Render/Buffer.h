#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Base/Result.h"

#include <cstddef>
#include <cstdint>

namespace render {

class Render;
struct VertexFormat;

// A vertex or index buffer of the backend. It joins its renderer's registry when made and leaves it when
// deleted, so that the backend can release and restore it around a device reset.
class Buffer : public base::NoCopy {
public:
    virtual ~Buffer();

    // The whole buffer, discarding its contents; the used count starts again at 0.
    virtual QVResultEnum Lock() = 0;
    virtual QVResultEnum Unlock() = 0;
    // After a device reset.
    virtual QVResultEnum Restore() = 0;
    // Before a device reset.
    virtual QVResultEnum ReleaseDeviceObjects() = 0;
    // QV_FAIL without a device object or when not locked.
    virtual QVResultEnum CheckLocked() const = 0;

    // Hands out the next n elements of the locked buffer: granted is n or what is left; the pointer is null
    // and the grant 0 when it is full.
    QVResultEnum Allocate(uint32_t n, void*& out, uint32_t& granted) {
        out = nullptr;
        granted = 0;
        if (CheckLocked() != QV_OK) {
            return QV_FAIL;
        }
        if (mUsed < mCapacity) {
            granted = n < mCapacity - mUsed ? n : mCapacity - mUsed;
            out = AllocateLocked(granted);
        }
        return QV_OK;
    }
    // The next n elements, for a caller that saw the buffer locked with room for them: the backend's check
    // passed when it was locked, and a buffer loses its device object only unlocked.
    void* AllocateLocked(uint32_t n) {
        void* out = mData + size_t{mUsed} * mStride;
        mUsed += n;
        return out;
    }

    Render* GetRender() const { return mOwner; }
    uint32_t GetStride() const { return mStride; }
    uint32_t GetCapacity() const { return mCapacity; }
    uint32_t GetUsed() const { return mUsed; }
    uint32_t GetFree() const { return mCapacity - mUsed; }
    bool IsLocked() const { return mLocked; }
    // The vertex format of a vertex buffer; null for an index buffer, whose stride is its index size.
    const VertexFormat* GetFormat() const { return mFormat; }

    // The renderer is going away before this buffer; leave no link to it.
    void DetachFromRender() { mOwner = nullptr; }

protected:
    Buffer(Render* owner, uint32_t stride, uint32_t capacity, const VertexFormat* format);

    void SetLocked(void* data);
    void SetUnlocked();

private:
    Render* mOwner;
    uint32_t mStride;
    uint32_t mCapacity;
    const VertexFormat* mFormat;
    bool mLocked = false;
    uint8_t* mData = nullptr;
    uint32_t mUsed = 0;
};

}  // namespace render
