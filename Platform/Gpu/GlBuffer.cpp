/*
 * Keeps GL storage in step with the bytes a buffer holds in main memory. Locking a dynamic buffer
 * moves to the next storage, which stays stale until a draw names its range through PrepareRange;
 * unlocking a managed buffer uploads all of it at once. The vertex and index buffers pass their
 * lock hooks on to the object they hold, so a draw must call PrepareRange before it reads.
 */
#include "Platform/Gpu/GlBuffer.h"

#include "Platform/Gpu/GlContext.h"

namespace gpu {

// Uploads go through the copy-write binding, which no vertex array state depends on.
GlBufferObject::GlBufferObject(std::shared_ptr<GlContext> context, uint32_t byteSize, Pool pool)
    : mContext(std::move(context)), mCount(pool == Pool::Dynamic ? kRingSize : 1) {
    glGenBuffers(static_cast<GLsizei>(mCount), mNames.data());
    for (uint32_t i = 0; i < mCount; ++i) {
        glBindBuffer(GL_COPY_WRITE_BUFFER, mNames[i]);
        glBufferData(GL_COPY_WRITE_BUFFER, byteSize, nullptr, GL_STREAM_DRAW);
    }
}

GlBufferObject::~GlBufferObject() {
    if (mContext->MakeCurrent()) {
        glDeleteBuffers(static_cast<GLsizei>(mCount), mNames.data());
    }
}

void GlBufferObject::Upload(const uint8_t* bytes, uint64_t offset, uint64_t size) {
    if (size == 0) {
        return;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, Name());
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                    bytes + offset);
}

void GlBufferObject::OnLock(const Buffer& buffer) {
    if (buffer.GetPool() == Pool::Dynamic) {
        // Three storages give the order 0, 1, 2, 0, so the first lock already leaves storage 0.
        // The name changes with it, and attributes set for the old name must be set again.
        mCurrent = (mCurrent + 1) % mCount;
    }
}

void GlBufferObject::OnUnlock(const Buffer& buffer) {
    if (buffer.GetPool() == Pool::Managed) {
        Upload(buffer.Bytes(), 0, buffer.ByteSize());
    }
}

void GlBufferObject::PrepareRange(const Buffer& buffer, uint64_t offset, uint64_t size) {
    // A managed buffer still locked has not had its unlock upload, so the draw's range is sent
    // now; the unlock later sends the whole buffer again.
    if (buffer.GetPool() == Pool::Dynamic || buffer.IsLocked()) {
        Upload(buffer.Bytes(), offset, size);
    }
}

GlVertexBuffer::GlVertexBuffer(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context,
                               uint32_t byteSize, Pool pool)
    : VertexBuffer(std::move(bindings), byteSize, pool), mObject(std::move(context), byteSize, pool) {}

void GlVertexBuffer::OnLock() {
    mObject.OnLock(*this);
}

void GlVertexBuffer::OnUnlock() {
    mObject.OnUnlock(*this);
}

GlIndexBuffer::GlIndexBuffer(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context, uint32_t count,
                             IndexType type, Pool pool)
    : IndexBuffer(std::move(bindings), count, type, pool), mObject(std::move(context), ByteSize(), pool) {}

void GlIndexBuffer::OnLock() {
    mObject.OnLock(*this);
}

void GlIndexBuffer::OnUnlock() {
    mObject.OnUnlock(*this);
}

}  // namespace gpu
