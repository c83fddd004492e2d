/*
 * Sizes a vertex buffer in bytes from its vertex count and the format's stride.
 */
#include "Core/Render/DX9/VertexBufferImplDX9.h"

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/VertexFormat.h"
#include "Platform/Gpu/Device.h"

namespace render {

VertexBufferImplDX9::VertexBufferImplDX9(RenderDX9& render, const VertexFormat& format, uint32_t count, bool dynamic)
    : BufferImplDX9(render, format.mStride, count, &format, dynamic) {}

std::unique_ptr<gpu::Buffer> VertexBufferImplDX9::CreateDeviceBuffer() {
    // Multiplied in 64 bits so the limit check sees the true size: 268435456 vertices of 32 bytes
    // would wrap to 0 in 32.
    const uint64_t bytes = uint64_t{GetCapacity()} * GetStride();
    if (bytes > gpu::kMaxBufferBytes) {
        return nullptr;
    }
    return mRender.GetDevice()->CreateVertexBuffer(static_cast<uint32_t>(bytes),
                                                   mDynamic ? gpu::Pool::Dynamic : gpu::Pool::Managed);
}

}  // namespace render
