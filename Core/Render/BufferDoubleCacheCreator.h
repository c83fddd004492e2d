/*
 * Lets a renderer's caches be made through one interface, without the caller naming the vertex
 * type. The concrete template builds a BufferDoubleCache over VertexBuffer<T> and hands it out
 * through the base pointer.
 */
#pragma once

#include "Core/Render/BufferDoubleCache.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Render/VertexFormat.h"

#include <memory>

namespace render {

class Render;

// Makes the buffer cache of one vertex format for a renderer.
class BufferDoubleCacheCreator {
public:
    virtual ~BufferDoubleCacheCreator() = default;
    // A size or growth of 0 takes the format record's.
    virtual QVResultEnum Create(Render& render, uint32_t cacheSize, uint32_t growthSize,
                                std::unique_ptr<BufferDoubleCacheBase>& out) const = 0;
};

template <class T>
class BufferDoubleCacheCreatorConcrete : public BufferDoubleCacheCreator {
public:
    QVResultEnum Create(Render& render, uint32_t cacheSize, uint32_t growthSize,
                        std::unique_ptr<BufferDoubleCacheBase>& out) const override {
        // The two sizes fall back separately: a cache size of 0 with a growth of 512 takes only
        // the cache size from the record.
        const VertexFormat& format = VertexFormatOf<T>();
        std::unique_ptr<BufferDoubleCache<VertexBuffer<T>>> cache;
        const QVResultEnum result =
            BufferDoubleCache<VertexBuffer<T>>::Create(render, cacheSize != 0 ? cacheSize : format.mCacheSize,
                                                       growthSize != 0 ? growthSize : format.mGrowthSize, cache);
        // Also runs on failure, when cache is still null, so out is then emptied.
        out = std::move(cache);
        return result;
    }
};

}  // namespace render
