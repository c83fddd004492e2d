/*
 * Ties a backend buffer to a vertex type at compile time: Create takes the layout from T, so
 * callers cannot pair a type with another type's format.
 */
#pragma once

#include "Core/Render/Buffer.h"
#include "Core/Render/Render.h"
#include "Core/Render/VertexFormat.h"

#include <memory>

namespace render {

// A backend vertex buffer of vertex type T; deleting the wrapper deletes the buffer.
template <class T>
class VertexBuffer {
public:
    using Element = T;

    explicit VertexBuffer(std::unique_ptr<Buffer> impl) : mImpl(std::move(impl)) {}

    // The renderer does the allocation; its error code is returned as it is, and out changes only
    // on success.
    static QVResultEnum Create(Render& render, uint32_t count, bool dynamic, std::unique_ptr<VertexBuffer>& out) {
        std::unique_ptr<Buffer> impl;
        const QVResultEnum result = render.CreateVertexBufferImpl(VertexFormatOf<T>(), count, dynamic, impl);
        if (result != QV_OK) {
            return result;
        }
        out = std::make_unique<VertexBuffer>(std::move(impl));
        return QV_OK;
    }

    Buffer* Get() const { return mImpl.get(); }

private:
    std::unique_ptr<Buffer> mImpl;
};

}  // namespace render
