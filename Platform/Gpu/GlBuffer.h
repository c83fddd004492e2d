#pragma once

#include "Platform/Gpu/Buffer.h"

#include <epoxy/gl.h>

#include <memory>

namespace gpu {

class GlContext;

// The GL storage behind a buffer. The bytes the caller wrote stay the truth: a managed buffer is uploaded
// whole when unlocked; a dynamic one (or one drawn from while locked) uploads each draw's range at the draw.
class GlBufferObject {
public:
    GlBufferObject(std::shared_ptr<GlContext> context, uint32_t byteSize);
    ~GlBufferObject();
    GlBufferObject(const GlBufferObject&) = delete;
    GlBufferObject& operator=(const GlBufferObject&) = delete;

    GLuint Name() const { return mName; }
    // The lock and unlock of the buffer this object stores.
    void OnLock(const Buffer& buffer);
    void OnUnlock(const Buffer& buffer);
    // Uploads [offset, offset + size) of the buffer when the draw cannot rely on an earlier upload.
    void PrepareRange(const Buffer& buffer, uint64_t offset, uint64_t size);

private:
    // New storage, so that a discard never waits for draws still reading the old one.
    void Orphan();
    void Upload(const uint8_t* bytes, uint64_t offset, uint64_t size);

    std::shared_ptr<GlContext> mContext;
    GLuint mName = 0;
    uint32_t mByteSize;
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
