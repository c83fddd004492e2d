/*
 * Sets up an index buffer on the shared buffer base, with the index size as its stride.
 */
#include "Core/Render/DX9/IndexBufferImplDX9.h"

#include "Core/Render/DX9/RenderDX9.h"
#include "Platform/Gpu/Device.h"

namespace render {

IndexBufferImplDX9::IndexBufferImplDX9(RenderDX9& render, uint32_t indexSize, uint32_t count, bool dynamic)
    : BufferImplDX9(render, indexSize, count, nullptr, dynamic) {}

std::unique_ptr<gpu::Buffer> IndexBufferImplDX9::CreateDeviceBuffer() {
    // The stride doubles as the index size; CreateIndexBufferImpl lets only 2 and 4 through, so
    // the other branch means 4.
    const gpu::IndexType type = GetStride() == 2 ? gpu::IndexType::U16 : gpu::IndexType::U32;
    return mRender.GetDevice()->CreateIndexBuffer(GetCapacity(), type,
                                                  mDynamic ? gpu::Pool::Dynamic : gpu::Pool::Managed);
}

}  // namespace render
