#pragma once

#include "Platform/Gpu/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gpu {

struct Bindings;

// A vertex or index buffer. Its bytes live in memory the caller writes through a lock of the whole buffer;
// the device takes them from there for the draws that read them.
class Buffer {
public:
    virtual ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // The bindings of the device that made it.
    const Bindings* Owner() const { return mBindings.get(); }

    uint32_t ByteSize() const { return static_cast<uint32_t>(mBytes.size()); }
    Pool GetPool() const { return mPool; }
    bool IsLocked() const { return mLocked; }

    // Locks the whole buffer; a dynamic buffer's contents are discarded. Null when it is locked already.
    void* Lock();
    // False when it is not locked.
    bool Unlock();

    const uint8_t* Bytes() const { return mBytes.data(); }

protected:
    Buffer(std::shared_ptr<Bindings> bindings, uint32_t byteSize, Pool pool);

    virtual void OnLock() {}
    virtual void OnUnlock() {}

private:
    std::shared_ptr<Bindings> mBindings;
    std::vector<uint8_t> mBytes;
    Pool mPool;
    bool mLocked = false;
};

class VertexBuffer : public Buffer {
protected:
    using Buffer::Buffer;
};

class IndexBuffer : public Buffer {
public:
    IndexType GetIndexType() const { return mType; }
    uint32_t IndexSize() const { return mType == IndexType::U16 ? 2 : 4; }
    uint32_t Count() const { return ByteSize() / IndexSize(); }

protected:
    IndexBuffer(std::shared_ptr<Bindings> bindings, uint32_t count, IndexType type, Pool pool)
        : Buffer(std::move(bindings), count * (type == IndexType::U16 ? 2 : 4), pool), mType(type) {}

private:
    IndexType mType;
};

// The largest buffer a device makes; larger requests fail as out of memory instead of allocating.
inline constexpr uint64_t kMaxBufferBytes = uint64_t{256} << 20;

}  // namespace gpu
