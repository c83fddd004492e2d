#pragma once

#include "Core/Base/Result.h"
#include "Core/Render/GraphicsFriend.h"

#include <cstdint>

namespace render {

class Buffer;
class DrawParam;
class Shader;
struct VertexFormat;

// The payload of a draw of vertices (and indices) the caller reserved and filled. Without vertices nothing is
// drawn.
struct DrawCustomParam : GraphicsFriend {
    explicit DrawCustomParam(Graphics* graphics) : GraphicsFriend(graphics) {}

    QVResultEnum Draw(const DrawParam& outer);

    int mType = 0;
    void* mVertices = nullptr;
    const VertexFormat* mFormat = nullptr;  // the records live for the whole process
    uint32_t mFirstVertex = 0;
    uint32_t mVertexCount = 0;
    Buffer* mVertexBuffer = nullptr;
    uint32_t mFirstIndex = 0;
    uint32_t mIndexCount = 0;
    Buffer* mIndexBuffer = nullptr;  // null: not indexed
    Shader* mShader = nullptr;
    int mPrimitiveCount = 0;  // 0: derived from the counts and the type
};

}  // namespace render
