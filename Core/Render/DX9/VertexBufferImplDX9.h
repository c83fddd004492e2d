/*
 * Declares the vertex buffer, which adds only its device object to the shared base.
 */
#pragma once

#include "Core/Render/DX9/BufferImplDX9.h"
#include "Platform/Gpu/Buffer.h"

namespace render {

class VertexBufferImplDX9 : public BufferImplDX9 {
public:
    VertexBufferImplDX9(RenderDX9& render, const VertexFormat& format, uint32_t count, bool dynamic);

    // The cast relies on CreateDeviceBuffer making a gpu::VertexBuffer.
    gpu::VertexBuffer* GetDeviceBuffer() const { return static_cast<gpu::VertexBuffer*>(mDeviceBuffer.get()); }

private:
    std::unique_ptr<gpu::Buffer> CreateDeviceBuffer() override;
};

}  // namespace render
