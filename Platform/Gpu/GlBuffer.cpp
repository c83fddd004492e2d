#include "Platform/Gpu/GlBuffer.h"

#include "Platform/Gpu/GlContext.h"

namespace gpu {

// Uploads go through the copy-write binding, which no vertex array state depends on.
GlBufferObject::GlBufferObject(std::shared_ptr<GlContext> context, uint32_t byteSize)
    : mContext(std::move(context)), mByteSize(byteSize) {
    glGenBuffers(1, &mName);
    Orphan();
}

GlBufferObject::~GlBufferObject() {
    if (mContext->MakeCurrent()) {
        glDeleteBuffers(1, &mName);
    }
}

void GlBufferObject::Orphan() {
    glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
    glBufferData(GL_COPY_WRITE_BUFFER, mByteSize, nullptr, GL_STREAM_DRAW);
}

void GlBufferObject::Upload(const uint8_t* bytes, uint64_t offset, uint64_t size) {
    if (size == 0) {
        return;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                    bytes + offset);
}

void GlBufferObject::OnLock(const Buffer& buffer) {
    if (buffer.GetPool() == Pool::Dynamic) {
        Orphan();
    }
}

void GlBufferObject::OnUnlock(const Buffer& buffer) {
    if (buffer.GetPool() == Pool::Managed) {
        Upload(buffer.Bytes(), 0, buffer.ByteSize());
    }
}

void GlBufferObject::PrepareRange(const Buffer& buffer, uint64_t offset, uint64_t size) {
    if (buffer.GetPool() == Pool::Dynamic || buffer.IsLocked()) {
        Upload(buffer.Bytes(), offset, size);
    }
}

GlVertexBuffer::GlVertexBuffer(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context,
                               uint32_t byteSize, Pool pool)
    : VertexBuffer(std::move(bindings), byteSize, pool), mObject(std::move(context), byteSize) {}

void GlVertexBuffer::OnLock() {
    mObject.OnLock(*this);
}

void GlVertexBuffer::OnUnlock() {
    mObject.OnUnlock(*this);
}

GlIndexBuffer::GlIndexBuffer(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context, uint32_t count,
                             IndexType type, Pool pool)
    : IndexBuffer(std::move(bindings), count, type, pool), mObject(std::move(context), ByteSize()) {}

void GlIndexBuffer::OnLock() {
    mObject.OnLock(*this);
}

void GlIndexBuffer::OnUnlock() {
    mObject.OnUnlock(*this);
}

}  // namespace gpu
