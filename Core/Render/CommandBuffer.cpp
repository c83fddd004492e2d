/*
 * Grows the stream with slack, so that a run of small writes does not ask for more room each time.
 */
#include "Core/Render/CommandBuffer.h"

#include <algorithm>

namespace render {

void CommandBuffer::Resize(base::u32 count, bool keep) {
    const uint64_t size = GetSize();
    if (count <= size) {
        MemoryStream::Resize(count, keep);
        return;
    }
    const uint64_t grown = size + size / 2;
    // From 4000 bytes, a request for 4100 gives 6000 and one for 9000 gives 10024.
    const uint64_t wanted = count < grown ? grown : uint64_t{count} + 1024;
    MemoryStream::Resize(static_cast<base::u32>(std::min<uint64_t>(wanted, UINT32_MAX)), keep);
}

}  // namespace render
