#pragma once

#include "Core/Render/Buffer.h"
#include "Platform/Gpu/Buffer.h"

#include <memory>

namespace render {

class RenderDX9;

// What the vertex and index buffers of the backend share: a device buffer locked whole with discard. Dynamic
// buffers live in the device pool and are released and made again around a reset, without their contents;
// managed ones survive it.
class BufferImplDX9 : public Buffer {
public:
    // Makes the device buffer; refused when one exists.
    QVResultEnum Create();

    QVResultEnum Lock() override;
    QVResultEnum Unlock() override;
    QVResultEnum Restore() override;
    QVResultEnum ReleaseDeviceObjects() override;
    QVResultEnum CheckLocked() const override;

protected:
    BufferImplDX9(RenderDX9& render, uint32_t stride, uint32_t capacity, const VertexFormat* format, bool dynamic);

    virtual std::unique_ptr<gpu::Buffer> CreateDeviceBuffer() = 0;

    RenderDX9& mRender;
    bool mDynamic;
    std::unique_ptr<gpu::Buffer> mDeviceBuffer;
};

}  // namespace render
