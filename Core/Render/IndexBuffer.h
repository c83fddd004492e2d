#pragma once

#include "Core/Render/Buffer.h"
#include "Core/Render/Render.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace render {

// A backend index buffer of 16-bit (unsigned short) or 32-bit (unsigned int) indices; deleting the wrapper
// deletes the buffer.
template <class T>
class IndexBuffer {
    static_assert(std::is_same_v<T, unsigned short> || std::is_same_v<T, unsigned int>);

public:
    using Element = T;

    explicit IndexBuffer(std::unique_ptr<Buffer> impl) : mImpl(std::move(impl)) {}

    static QVResultEnum Create(Render& render, uint32_t count, bool dynamic, std::unique_ptr<IndexBuffer>& out) {
        std::unique_ptr<Buffer> impl;
        const QVResultEnum result = render.CreateIndexBufferImpl(sizeof(T), count, dynamic, impl);
        if (result != QV_OK) {
            return result;
        }
        out = std::make_unique<IndexBuffer>(std::move(impl));
        return QV_OK;
    }

    Buffer* Get() const { return mImpl.get(); }

private:
    std::unique_ptr<Buffer> mImpl;
};

}  // namespace render
