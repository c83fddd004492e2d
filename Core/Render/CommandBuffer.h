#pragma once

#include "Core/Base/MemoryStream.h"

#include <cstdint>
#include <type_traits>

namespace render {

// The recorded device commands of a frame: an i32 opcode and its packed payload each, little-endian. The
// buffer is rewound, never truncated, so a steady frame allocates nothing; it grows by half its size, or to
// what a write needs plus 1024 bytes when that is more.
class CommandBuffer : public base::MemoryStream {
public:
    void Resize(base::u32 count, bool keep) override;

    void Rewind() { Seek(0, base::SEEK_FROM_START); }

    template <class T>
    QVResultEnum Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Write(&value, sizeof value) == sizeof value ? QV_OK : QV_FAIL;
    }
    // Object references travel as pointer-sized values; the stream never leaves the process.
    QVResultEnum PutPointer(const void* object) { return Put(reinterpret_cast<uintptr_t>(object)); }

    template <class T>
    QVResultEnum Take(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Read(&value, sizeof value) == sizeof value ? QV_OK : QV_FAIL;
    }
    template <class T>
    QVResultEnum TakePointer(T*& object) {
        uintptr_t value = 0;
        const QVResultEnum result = Take(value);
        object = reinterpret_cast<T*>(value);
        return result;
    }
};

}  // namespace render
