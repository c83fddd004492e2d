#pragma once

#include "Platform/Gpu/Types.h"

#include <cstdint>
#include <span>

namespace gpu {

enum class AttributeKind {
    Float2,
    Float3,
    Float4,
    ColorArgb,  // a 32-bit ARGB value, read by the shader as (r, g, b, a) in 0..1
};

// One attribute of a layout, fed to the shader input slot of its semantic (Semantics.h).
struct VertexAttribute {
    uint32_t slot;
    AttributeKind kind;
    uint32_t offset;
};

struct VertexLayoutInfo {
    uint32_t stride;
    std::span<const VertexAttribute> attributes;
};

const VertexLayoutInfo& LayoutInfo(VertexLayout layout);

}  // namespace gpu
