#pragma once

#include "Core/Render/DX9/BufferImplDX9.h"
#include "Platform/Gpu/Buffer.h"

namespace render {

// 16-bit indices for an index size of 2, 32-bit for 4.
class IndexBufferImplDX9 : public BufferImplDX9 {
public:
    IndexBufferImplDX9(RenderDX9& render, uint32_t indexSize, uint32_t count, bool dynamic);

    gpu::IndexBuffer* GetDeviceBuffer() const { return static_cast<gpu::IndexBuffer*>(mDeviceBuffer.get()); }

private:
    std::unique_ptr<gpu::Buffer> CreateDeviceBuffer() override;
};

}  // namespace render
