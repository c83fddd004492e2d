#pragma once

#include "Platform/Gpu/Buffer.h"

#include <epoxy/gl.h>

#include <array>
#include <memory>

namespace gpu {

class GlContext;

// The GL storage behind a buffer. The bytes the caller wrote stay the truth: a managed buffer is uploaded
// whole when unlocked; a dynamic one (or one drawn from while locked) uploads each draw's range at the draw.
// A dynamic buffer writes into a ring of storages, the next one at each lock, so that a discard neither waits
// for draws still reading the last frame's bytes nor makes the driver allocate new storage.
class GlBufferObject {
public:
    GlBufferObject(std::shared_ptr<GlContext> context, uint32_t byteSize, Pool pool);
    ~GlBufferObject();
    GlBufferObject(const GlBufferObject&) = delete;
    GlBufferObject& operator=(const GlBufferObject&) = delete;

    // The storage draws read now.
    GLuint Name() const { return mNames[mCurrent]; }
    // The lock and unlock of the buffer this object stores.
    void OnLock(const Buffer& buffer);
    void OnUnlock(const Buffer& buffer);
    // Uploads [offset, offset + size) of the buffer when the draw cannot rely on an earlier upload.
    void PrepareRange(const Buffer& buffer, uint64_t offset, uint64_t size);

private:
    static constexpr uint32_t kRingSize = 3;  // frames a driver commonly keeps in flight

    void Upload(const uint8_t* bytes, uint64_t offset, uint64_t size);

    std::shared_ptr<GlContext> mContext;
    std::array<GLuint, kRingSize> mNames{};
    uint32_t mCount;  // storages in use: the ring for a dynamic buffer, one for a managed one
    uint32_t mCurrent = 0;
};

class GlVertexBuffer : public VertexBuffer {
public:
    GlVertexBuffer(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context, uint32_t byteSize,
                   Pool pool);
    GlBufferObject& Object() { return mObject; }

private:
    void OnLock() override;
    void OnUnlock() override;

    GlBufferObject mObject;
};

class GlIndexBuffer : public IndexBuffer {
public:
    GlIndexBuffer(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context, uint32_t count,
                  IndexType type, Pool pool);
    GlBufferObject& Object() { return mObject; }

private:
    void OnLock() override;
    void OnUnlock() override;

    GlBufferObject mObject;
};

}  // namespace gpu
