#pragma once

#include "Core/Render/Vertices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class BufferDoubleCacheCreator;

enum class VertexUsage {
    Position,   // x, y, z
    PositionW,  // x, y, z, w
    Normal,
    Diffuse,
    Specular,
    TexCoord,
};

struct VertexElement {
    std::string mName;
    VertexUsage mUsage = VertexUsage::Position;
    uint32_t mComponents = 0;
    uint32_t mSize = 0;  // bytes
    uint32_t mOffset = 0;
};

struct TexCoordSet {
    uint32_t mComponents = 0;
    uint32_t mOffset = 0;
};

// The record of one vertex layout: its id, the sizes of its buffer cache, and where each element lies.
struct VertexFormat {
    int mId = -1;
    uint32_t mCacheSize = 0;   // elements of the main buffer of its cache; 0 with a growth of 0: no cache
    uint32_t mGrowthSize = 0;  // elements of each extra buffer
    uint32_t mStride = 0;
    uint32_t mFvf = 0;  // the flexible-vertex-format bits of the elements
    VertexElement mPosition;
    std::vector<VertexElement> mElements;
    std::vector<TexCoordSet> mTexCoordSets;

    // The records by id: SVertex2D 0, SVertexGeom 1, SVertexRT 2, registered on first use in that order.
    static const std::vector<const VertexFormat*>& GetFormats();
    // One cache creator per record, by id.
    static const std::vector<std::unique_ptr<BufferDoubleCacheCreator>>& GetCreators();

    // The FVF bits of a list of elements.
    static uint32_t ComputeFvf(const std::vector<VertexElement>& elements);
};

// The record of a vertex type (SVertex2D, SVertexGeom, SVertexRT).
template <class T>
const VertexFormat& VertexFormatOf();
template <>
const VertexFormat& VertexFormatOf<SVertex2D>();
template <>
const VertexFormat& VertexFormatOf<SVertexGeom>();
template <>
const VertexFormat& VertexFormatOf<SVertexRT>();

}  // namespace render
